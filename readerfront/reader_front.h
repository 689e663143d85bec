#pragma once

#include <ov410/rfgate.h>

#include <atomic>
#include <memory>
#include <vector>

#include "common/lock.h"
#include "readerfront/module_driver.h"
#include "readerfront/module_port.h"
#include "readerfront/text_field.h"

namespace ov410::readerfront {

// The library's state: the protocol code and the one attached module.
//
// Any thread may call it, also from inside a report. Its lock is never held while a driver works.
// ModuleDriver says how a driver ends: the front closes, retires and frees it.
class ReaderFront {
 public:
  ~ReaderFront();

  // Never null. The module lives at least as long as the result, even if it is disconnected.
  std::shared_ptr<ReaderModule> Module();

  void SelectProtocol(int code);
  bool Connect();
  void DisconnectModule();

  // Ends every thread and frees every library, for this one is going.
  void Unload();

  // Null if the module gives no text.
  const char* GetFirmwareVersion(char* buffer);
  const char* GetChipVersion();

 private:
  using Driver = std::shared_ptr<ModuleDriver>;

  Driver Attached();
  Driver FindModule();

  // Takes `current` out of service, keeping it among the retired, and attaches `next`; unless
  // another driver has taken its place meanwhile.
  void Retire(const Driver& current, Driver next);

  // Frees the retired drivers that nothing uses any more. False if one still holds its device.
  bool FreeRetired();

  ReaderModule no_module_;
  ModulePort legacy_port_;
  TextField<RF_VERSION_SIZE> firmware_text_;
  TextField<RF_VERSION_SIZE> chip_text_;
  StatusText status_text_;

  std::atomic<int> protocol_code_ = 0;
  std::atomic<bool> connected_ = false;
  std::atomic<bool> connecting_ = false;

  CriticalSection lock_;
  Driver attached_;
  std::vector<Driver> retired_;
};

ReaderFront& Front();

}  // namespace ov410::readerfront
