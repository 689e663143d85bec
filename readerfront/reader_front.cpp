#include "readerfront/reader_front.h"

#include <algorithm>
#include <utility>

#include "common/guarded.h"
#include "readerfront/legacy/legacy_reader.h"
#include "readerfront/module_finder.h"
#include "readerfront/module_library.h"
#include "readerfront/protocol_code.h"

namespace ov410::readerfront {
namespace {

ReaderFront front;

}  // namespace

ReaderFront& Front() { return front; }

ReaderFront::~ReaderFront() {
  Guarded([this] { Unload(); });
}

ReaderFront::Driver ReaderFront::Attached() {
  const Lock lock(lock_);
  return attached_;
}

std::shared_ptr<ReaderModule> ReaderFront::Module() {
  if (Driver driver = Attached()) return driver;
  return {std::shared_ptr<void>(), &no_module_};
}

void ReaderFront::SelectProtocol(int code) {
  constexpr int kGen2Alias = 3;
  if (code == kGen2Alias) code = kProtocolGen2;
  protocol_code_ = code;
  {
    const Driver driver = Attached();
    const auto legacy = std::dynamic_pointer_cast<LegacyReader>(driver);
    if (driver && !legacy) return driver->SelectProtocol(code);
    if (legacy) legacy->CloseKeepingPort();
    Retire(driver, LegacyReader::ForProtocol(code, legacy_port_));
  }
  FreeRetired();
}

bool ReaderFront::Connect() {
  if (connected_) return true;

  // Waiting for a KWAN module dispatches messages, whose handlers may call again.
  if (connecting_.exchange(true)) return false;
  const Driver found = Guarded(Driver(), [this] { return FreeRetired() ? FindModule() : nullptr; });
  connected_ = found != nullptr;
  connecting_ = false;
  return found != nullptr;
}

ReaderFront::Driver ReaderFront::FindModule() {
  ModuleFinder finder(protocol_code_, legacy_port_, status_text_);
  Driver found = finder.ConnectSaved(std::dynamic_pointer_cast<LegacyReader>(Attached()));
  if (!found) found = finder.DetectModule();

  // Without a connection, all that can be attached is a legacy object that was never opened.
  if (const Driver idle = Attached(); idle != found) {
    if (const auto legacy = std::dynamic_pointer_cast<LegacyReader>(idle))
      legacy->CloseKeepingPort();
    Retire(idle, found);
  }
  if (found) found->SetProtocolCode(protocol_code_);
  return found;
}

void ReaderFront::DisconnectModule() {
  {
    // It stays attached while it closes, for a tag's message may still have to be answered.
    const Driver driver = Attached();
    if (driver) driver->Close();
    const Lock lock(lock_);
    if (attached_ == driver) {
      connected_ = false;
      legacy_port_.Close();
      Retire(driver, nullptr);
    }
  }
  FreeRetired();
}

void ReaderFront::Unload() {
  std::vector<Driver> drivers;
  {
    const Lock lock(lock_);
    Retire(attached_, nullptr);
    drivers.swap(retired_);
  }
  connected_ = false;
  for (const Driver& driver : drivers) driver->CloseForUnload();
}

void ReaderFront::Retire(const Driver& current, Driver next) {
  const Lock lock(lock_);
  if (attached_ != current) return;
  if (attached_) retired_.push_back(attached_);
  attached_ = std::move(next);
}

bool ReaderFront::FreeRetired() {
  std::vector<Driver> unused;  // Freed after the lock is released: that joins their threads.
  const Lock lock(lock_);
  for (Driver& driver : retired_) {
    if (driver.use_count() == 1 && driver->MayBeFreedOnThisThread())
      unused.push_back(std::move(driver));
  }
  std::erase(retired_, nullptr);
  return std::ranges::none_of(retired_, &ModuleDriver::StillHoldsDevice);
}

const char* ReaderFront::GetFirmwareVersion(char* buffer) {
  constexpr std::size_t kClearedSize = 4;
  const auto text = Module()->GetVersionText();
  if (buffer) std::fill_n(buffer, kClearedSize, '\0');
  if (!text) return nullptr;
  CopyText(*text, buffer, RF_VERSION_SIZE);
  return firmware_text_.Store(*text);
}

const char* ReaderFront::GetChipVersion() {
  const auto text = Module()->GetChipVersion();
  return text ? chip_text_.Store(*text) : nullptr;
}

}  // namespace ov410::readerfront

using ov410::readerfront::Front;
using ov410::readerfront::ModuleLibrary;

// The detach ends every thread before the front is destroyed. At an unload the module libraries
// are whole, and are closed and freed. At the process's exit they may have been detached already,
// as on the system, where the threads have ended too: nothing calls them any more, and what still
// runs is ended.
extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID reserved) {
  if (reason != DLL_PROCESS_DETACH) return TRUE;
  if (reserved) ModuleLibrary::GiveUpAll();
  ov410::Guarded([] { Front().Unload(); });
  return TRUE;
}
