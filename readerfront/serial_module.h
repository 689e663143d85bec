#pragma once

#include <windows.h>

#include "readerfront/module_driver.h"
#include "readerfront/module_port.h"
#include "readerfront/protocol_code.h"

namespace ov410::readerfront {

// What "M" and "N" share: a port of their own, which a thread reads while they stream tags.
class SerialModule : public ModuleDriver {
 public:
  bool Open(const WCHAR* port_name, DWORD baud_rate) { return port_.Open(port_name, baud_rate); }

  bool IsConnected() override { return port_.IsOpen(); }
  bool IsPortOpen() override { return port_.IsOpen(); }

 protected:
  using ModuleDriver::ModuleDriver;

  ModulePort& port() { return port_; }
  bool CanRead() const { return !IsOneOf(protocol_code(), {kProtocol8, kProtocol16}); }
  bool ServesGen2() const { return AllowsGen2Access(protocol_code()); }

  void StopThread() {
    thread().RequestStop();
    port_.WakeReader();
    thread().Join();
    reporter().ClearSeenList();
  }

  // A late reply, or a tag from before the last stop, must not pass for the next command's reply.
  void DropStaleInput() {
    if (!thread().IsRunning()) port_.PurgeRx();
  }

  void ClosePort() {
    thread().RequestStop();
    port_.Close();
    thread().Join();
  }

 private:
  void ReleaseDevice() override { ClosePort(); }
  void ReleaseDeviceForUnload() override { ClosePort(); }

  ModulePort port_;
};

}  // namespace ov410::readerfront
