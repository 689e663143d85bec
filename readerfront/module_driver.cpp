#include "readerfront/module_driver.h"

#include <algorithm>
#include <utility>

#include "common/text.h"

namespace ov410::readerfront {

void ModuleDriver::Close() {
  if (MarkClosed()) ReleaseDevice();
}

void ModuleDriver::CloseForUnload() {
  if (MarkClosed()) ReleaseDeviceForUnload();
  thread_.StopWithoutFail();
}

bool ModuleDriver::MarkClosed() {
  reporter_.SetTagCallback(nullptr);
  reporter_.SetWindow(nullptr);
  return !closed_.exchange(true);
}

bool ModuleDriver::StartThread(WorkerThread::Body body) {
  if (closed_) return false;
  const bool started = thread_.Start(
      [self = shared_from_this(), run = std::move(body)](const StopSignal& stop) { run(stop); });

  // Starting answers sent messages, whose handlers may have closed the driver.
  if (closed_) thread_.RequestStop();
  return started;
}

bool ModuleDriver::ReportFromThread(const StopSignal& stop, ByteView id,
                                    std::uint8_t protocol_code) {
  return stop.CallApplication([&] { reporter_.Report(id, protocol_code); });
}

void ModuleDriver::StoreVersion(std::string_view version, ReaderStatusRecord& record) {
  std::ranges::fill(record.version, '\0');
  CopyText(version, record.version, sizeof record.version);
}

}  // namespace ov410::readerfront
