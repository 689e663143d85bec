// Simulated devices on the serial ports.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

namespace wince {
class Port;
class DeviceTransport;
}  // namespace wince

namespace wince::control {

// The far end of a serial line. Create it with std::make_shared.
//
// The On... functions and delayed actions run one at a time, with the device's lock held, and must
// not wait: a device that takes time says so with After or SendAfter.
class SerialDevice : public std::enable_shared_from_this<SerialDevice> {
 public:
  virtual ~SerialDevice() = default;

  // Puts bytes into the port's receive queue. They are lost while the port is closed.
  void Send(std::span<const std::uint8_t> bytes);

  // Sends after the delay; with none, once the host has gone on to wait, as a real answer would.
  void SendAfter(DWORD milliseconds, std::vector<std::uint8_t> bytes);

  // Sets error flags, such as CE_FRAME, for the next ClearCommError.
  void RaiseLineError(DWORD errors);

  // From now on the port fails reads, writes and waits, and cannot be opened again.
  void Unplug();

 protected:
  virtual void OnOpen() {}
  virtual void OnClose() {}

  // The bytes of one write of the host.
  virtual void OnReceive(std::span<const std::uint8_t> bytes) = 0;

  // Runs `action` after the delay, unless the device has been destroyed by then.
  void After(DWORD milliseconds, std::function<void()> action);

  // For the functions through which a test looks at the device or changes it.
  [[nodiscard]] std::unique_lock<std::recursive_mutex> LockDevice() const {
    return std::unique_lock(mutex_);
  }

 private:
  friend class wince::DeviceTransport;

  mutable std::recursive_mutex mutex_;
  Port* port_ = nullptr;  // While the port is open.
  bool unplugged_ = false;
};

// Puts `device` behind COM<number>, from the next time that port is opened. With null, the port no
// longer exists.
void AttachDevice(int number, std::shared_ptr<SerialDevice> device);

struct PortSettings {
  DCB state;
  COMMTIMEOUTS timeouts;
  DWORD event_mask;
};

// How COM<number> is set up, or nothing while it is closed.
std::optional<PortSettings> SettingsOfPort(int number);

}  // namespace wince::control
