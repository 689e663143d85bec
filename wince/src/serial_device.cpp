#include "wince/control/serial_device.h"

#include "wince/control/clock.h"
#include "wince/src/port.h"

namespace wince {

class DeviceTransport final : public Transport {
 public:
  static std::unique_ptr<Transport> Open(std::shared_ptr<control::SerialDevice> device,
                                         Port& port) {
    const auto lock = device->LockDevice();
    if (device->unplugged_) return nullptr;
    device->port_ = &port;
    device->OnOpen();
    return std::make_unique<DeviceTransport>(device, port);
  }

  DeviceTransport(std::shared_ptr<control::SerialDevice> device, const Port& port)
      : device_(std::move(device)), port_(port) {}

  std::optional<DWORD> Write(std::span<const BYTE> bytes, Time) override {
    const auto lock = device_->LockDevice();
    if (device_->port_ != &port_ || device_->unplugged_) return std::nullopt;
    device_->OnReceive(bytes);
    return bytes.size();
  }

  void Close() override {
    const auto lock = device_->LockDevice();
    device_->port_ = nullptr;
    device_->OnClose();
  }

 private:
  const std::shared_ptr<control::SerialDevice> device_;
  const Port& port_;
};

std::unique_ptr<Transport> OpenDevice(std::shared_ptr<control::SerialDevice> device, Port& port) {
  return device ? DeviceTransport::Open(std::move(device), port) : nullptr;
}

namespace control {

void SerialDevice::Send(std::span<const std::uint8_t> bytes) {
  const auto lock = LockDevice();
  if (port_ && !unplugged_) port_->Receive(bytes);
}

void SerialDevice::SendAfter(DWORD milliseconds, std::vector<std::uint8_t> bytes) {
  After(milliseconds, [this, delayed = std::move(bytes)] { Send(delayed); });
}

void SerialDevice::RaiseLineError(DWORD errors) {
  const auto lock = LockDevice();
  if (port_) port_->RaiseErrors(errors);
}

void SerialDevice::Unplug() {
  const auto lock = LockDevice();
  unplugged_ = true;
  if (port_) port_->Disconnect();
}

void SerialDevice::After(DWORD milliseconds, std::function<void()> action) {
  control::After(milliseconds, [weak = weak_from_this(), run = std::move(action)] {
    if (const auto device = weak.lock()) {
      const auto lock = device->LockDevice();
      run();
    }
  });
}

}  // namespace control
}  // namespace wince
