// An open serial port, and what stands behind it: a tty (tty.cpp) or a simulated device
// (serial_device.cpp).
#pragma once

#include <windows.h>

#include <deque>
#include <memory>
#include <string_view>

#include "wince/control/serial_device.h"
#include "wince/src/handles.h"
#include "wince/src/scheduler.h"

namespace wince {

// The line of an open port: a tty or a simulated device. It is called without the system lock.
class Transport {
 public:
  virtual ~Transport() = default;

  virtual bool Configure(const DCB&) { return true; }

  // The number of bytes that went out before the deadline, or nothing if the line is gone.
  virtual std::optional<DWORD> Write(std::span<const BYTE> bytes, Time deadline) = 0;

  // Takes the actions of PurgeComm.
  virtual void Purge(DWORD) {}

  // Ends a write in progress. Once this returns, the transport no longer calls its port.
  virtual void Close() = 0;
};

// Both give null if the line is not there.
std::unique_ptr<Transport> OpenTty(const char* path, Port& port);
std::unique_ptr<Transport> OpenDevice(std::shared_ptr<control::SerialDevice> device, Port& port);

class Port final : public Stream {
 public:
  explicit Port(int number);

  // For the system's calls. Those that give a bool set the last error when they fail.
  bool Connect(std::unique_ptr<Transport> transport);
  std::optional<DWORD> Read(std::span<BYTE> buffer) override;
  std::optional<DWORD> Write(std::span<const BYTE> bytes) override;
  void OnClose() override;
  control::PortSettings Settings() const;
  bool SetState(const DCB& state);
  void SetTimeouts(const COMMTIMEOUTS& timeouts);
  void SetEventMask(DWORD events);
  bool WaitForEvents(DWORD& events);
  void Purge(DWORD actions);
  DWORD TakeErrors(COMSTAT& status);

  // For the transport.
  void Receive(std::span<const BYTE> bytes);
  void RaiseErrors(DWORD errors);
  void Disconnect();

 private:
  const int number_;
  std::unique_ptr<Transport> transport_;

  // Under the system lock.
  control::PortSettings settings_;
  std::deque<BYTE> received_;
  DWORD events_ = 0;
  DWORD line_errors_ = 0;
  DWORD end_reason_ = ERROR_SUCCESS;  // Set once the port is closed or its device gone.
  unsigned read_aborts_ = 0;
  unsigned mask_changes_ = 0;
};

}  // namespace wince
