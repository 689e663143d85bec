// How outcomes reach the application: queued and announced, left to be polled, or handed to the
// caller of a _Done function.
#pragma once

#include <ov410/ovksuhf.h>

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/bytes.h"
#include "common/event.h"
#include "common/lock.h"
#include "common/text.h"
#include "uhfradio/result_code.h"
#include "uhfradio/result_queue.h"

namespace ov410::uhfradio {

// What an operation leaves for the caller of a _Done function.
struct SyncOutcome {
  int value = 0;
  std::optional<Bytes> data;
};

// Any thread may use it at any time. A result goes into `sync` if there is one, and then not into
// the queue.
class Results {
 public:
  // ---- For the application ----

  void SetWindow(HWND window) { queue_.SetWindow(window); }
  void ChangeMode(DWORD set_bits, DWORD clear_bits);
  bool IsPolling() const { return mode_ & OVKSUHF_MODE_POLLING; }

  std::optional<WideString> FetchResult() { return Render(queue_.Fetch()); }
  std::optional<WideString> FetchResult(LPARAM key) { return Render(queue_.Fetch(key)); }
  WideString LatestEpc() const;
  WideString LatestData() const;

  const WCHAR* last_text() const { return last_text_; }

  // ---- For the library ----

  void ClearQueue() { queue_.Clear(); }
  void SetLastResult(ResultCode code);

  // Both also set the last result. Only Report heeds the polling mode.
  void Report(ResultCode code, SyncOutcome* sync = nullptr);
  void PostResult(ResultCode code);

  // Comes before StoreFoundTag, and waits while the previous tag is queued.
  void AwaitTurnOfTag(const Event& give_up, SyncOutcome* sync) const;

  void StoreFoundTag(ByteView epc, std::int32_t strength, SyncOutcome* sync);
  void StoreAddressedTag(ByteView epc, SyncOutcome* sync);
  void StoreData(ByteView data, SyncOutcome* sync);

 private:
  bool Queues(const SyncOutcome* sync) const { return !sync && !IsPolling(); }
  std::optional<WideString> Render(const std::optional<Result>& result) const;

  ResultQueue queue_;
  std::atomic<DWORD> mode_ = 0;

  mutable CriticalSection lock_;  // For what follows. Taken before the queue's.
  WCHAR last_text_[OVKSUHF_TEXT_CAPACITY] = {};
  Result latest_epc_ = {ResultKind::kInventoryEpc};
  Result latest_data_ = {ResultKind::kData};
};

}  // namespace ov410::uhfradio
