// A stand-in for hhpImgrSdk, over the simulated imager. It has a thread only during a capture.

#include <hhp_imager.h>

#include <atomic>
#include <optional>
#include <utility>

#include "common/event.h"
#include "common/lock.h"
#include "common/text.h"
#include "common/worker_thread.h"
#include "simulator/imager.h"

namespace ov410::simulator {
namespace {

constexpr int kNotConnected = 1;
constexpr int kBadArgument = 2;
constexpr int kBusy = 3;
constexpr int kNoBarcode = 4;

// Reported for a capture that runs out of time as well as for one that is cancelled.
constexpr DWORD kEventCancelled = 1;

// Without a symbol the caller's record is left untouched.
int Deliver(const std::optional<Imager::Symbol>& symbol, ImagerResultRecord& record) {
  if (!symbol) return kNoBarcode;
  CopyText(symbol->text, record.text, std::size(record.text));
  record.symbology_id = symbol->symbology_id;
  return IMAGER_OK;
}

class Session {
 public:
  ~Session() { Disconnect(); }

  int Connect() {
    std::atomic<int>& refusals = TheImager().connections_to_refuse;
    // Each refused call uses up one refusal: with 2 set, the third call connects.
    if (refusals > 0) {
      --refusals;
      return kNotConnected;
    }
    connected_ = true;
    return IMAGER_OK;
  }

  int Disconnect() {
    // The callback goes first, so that a capture ended by the next line finds none to call. Cancel
    // must run before connected_ is cleared, because its result tells whether there was a
    // connection.
    callback_ = nullptr;
    const int result = Cancel();
    connected_ = false;
    return result;
  }

  bool connected() const { return connected_; }
  void SetCallback(ImagerCallback callback) { callback_ = callback; }

  int CaptureAndWait(ImagerResultRecord& record, DWORD milliseconds) {
    if (!BeginCapture()) return kBusy;
    return Deliver(FinishCapture(milliseconds).symbol, record);
  }

  // Asking again while a capture runs lets that one go on.
  int StartCapture() {
    if (!BeginCapture()) return IMAGER_OK;
    thread_.Stop();  // The last capture's callback may not have returned yet.
    if (thread_.Start([this](const StopSignal&) { Announce(FinishCapture(INFINITE)); })) {
      return IMAGER_OK;
    }
    // No thread runs to clear the flag in FinishCapture, so without this every later capture would
    // be turned away as busy.
    capturing_ = false;
    return kBusy;
  }

  // Returns when the callback has heard of it.
  int Cancel() {
    // The thread's function ignores its StopSignal and waits on cancel_ without a time limit, so
    // the event must be set before the thread is stopped.
    cancel_.Set();
    thread_.Stop();
    return connected_ ? IMAGER_OK : kNotConnected;
  }

  int FetchAnnounced(ImagerResultRecord& record) {
    const Lock lock(lock_);
    // The exchange empties announced_, so a barcode can be fetched once; the next call gets
    // kNoBarcode until another is announced.
    return Deliver(std::exchange(announced_, std::nullopt), record);
  }

 private:
  bool BeginCapture() {
    // Testing and setting in one step lets only one of two racing threads through. The loser
    // leaves before the reset, so it cannot wipe out a cancel meant for the running capture.
    if (capturing_.exchange(true)) return false;
    cancel_.Reset();
    return true;
  }

  Imager::Outcome FinishCapture(DWORD milliseconds) {
    const auto outcome = TheImager().Capture(milliseconds, cancel_);
    capturing_ = false;
    return outcome.value_or(Imager::Outcome{kEventCancelled, std::nullopt});
  }

  void Announce(const Imager::Outcome& outcome) {
    {
      const Lock lock(lock_);
      // Stored before the callback runs, so that the callback's receiver can fetch it. An outcome
      // without a barcode overwrites an older one, which would otherwise be taken for this
      // capture's.
      announced_ = outcome.symbol;
    }
    // The pointer is loaded once, so a Disconnect between the test and the call cannot turn it
    // into a null call.
    if (const ImagerCallback callback = callback_) callback(outcome.event);
  }

  std::atomic<bool> connected_ = false;
  std::atomic<bool> capturing_ = false;
  std::atomic<ImagerCallback> callback_ = nullptr;
  Event cancel_{Event::kManualReset};
  CriticalSection lock_;
  std::optional<Imager::Symbol> announced_;
  // Declared last and so destroyed first, while the event, the lock and the result that its
  // function uses still exist.
  WorkerThread thread_;
};

Session session;

// What a call that needs the connection gives, if it is not to go ahead.
int Refusal(bool arguments_are_good) {
  // The connection is looked at first, so an unconnected caller gets kNotConnected even if its
  // arguments are bad too.
  if (!session.connected()) return kNotConnected;
  return arguments_are_good ? IMAGER_OK : kBadArgument;
}

// The caller must fill in the size before the call; a record of another size is refused rather
// than written to.
bool IsWhole(const ImagerResultRecord* record) { return record && record->size == sizeof *record; }

bool IsPowerMode(int item, const ImagerConfigRecord* record) {
  return item == IMAGER_ITEM_POWER && record && record->size == IMAGER_CONFIG_SIZE &&
         record->field == IMAGER_FIELD_POWER_MODE;
}

}  // namespace
}  // namespace ov410::simulator

using namespace ov410::simulator;

int hhpConnect(int type, const ImagerConnectParams* parameters) {
  // The line must be set to 115200 baud, 8 data bits, no parity and 1 stop bit. Anything else
  // fails here and uses up none of the refusals that Connect counts.
  const bool reaches_imager = type == IMAGER_CONNECT_SERIAL && parameters &&
                              parameters->size == sizeof *parameters &&
                              parameters->baud_rate == 115200 && parameters->data_bits == 8 &&
                              parameters->parity == 'N' && parameters->stop_bits == 1;
  return reaches_imager ? session.Connect() : kBadArgument;
}

int hhpDisconnect() { return session.Disconnect(); }

int hhpSetAsyncMethods(HANDLE, HWND, ImagerCallback callback) {
  session.SetCallback(callback);
  return IMAGER_OK;
}

int hhpCaptureBarcode(ImagerResultRecord* record, DWORD milliseconds, BOOL wait) {
  // Testing the result this way relies on IMAGER_OK being 0.
  if (const int refusal = Refusal(IsWhole(record))) return refusal;
  return wait ? session.CaptureAndWait(*record, milliseconds) : session.StartCapture();
}

int hhpGetAsyncResult(DWORD* event, ImagerResultRecord* record) {
  if (const int refusal = Refusal(event && IsWhole(record))) return refusal;
  return session.FetchAnnounced(*record);
}

int hhpCancelIo() { return session.Cancel(); }

int hhpReadConfigItem(int source, int item, ImagerConfigRecord* record) {
  if (const int refusal = Refusal(source == IMAGER_READ_CURRENT && IsPowerMode(item, record))) {
    return refusal;
  }
  record->value = TheImager().power_mode;
  return IMAGER_OK;
}

int hhpWriteConfigItem(int item, const ImagerConfigRecord* record) {
  if (const int refusal = Refusal(IsPowerMode(item, record))) return refusal;
  TheImager().power_mode = record->value;
  // Counts each accepted write, even one that leaves the mode as it was. Setting the defaults is
  // not counted.
  ++TheImager().configuration_writes;
  return IMAGER_OK;
}

int hhpSetConfigItemToDefaults(int item) {
  if (const int refusal = Refusal(item == IMAGER_ITEM_ALL)) return refusal;
  TheImager().power_mode = 0;
  return IMAGER_OK;
}
