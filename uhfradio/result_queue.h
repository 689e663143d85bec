#pragma once

#include <windows.h>

#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "common/bytes.h"
#include "common/event.h"
#include "common/lock.h"
#include "common/text.h"

namespace ov410::uhfradio {

enum class ResultKind { kText, kAddressedEpc, kInventoryEpc, kData };

// A result owns what it says, so a later one cannot change it.
struct Result {
  ResultKind kind;
  WideString text = {};       // Of kText.
  Bytes data = {};            // Of the other kinds.
  std::int32_t strength = 0;  // Of an EPC, in tenths of a dBm.
};

// The results that have been announced to the application and not yet fetched. Any thread may use
// it at any time.
class ResultQueue {
 public:
  ResultQueue() { no_tag_waiting_.Set(); }

  void SetWindow(HWND window);
  void Clear();

  // Adds a result, if need be in place of the oldest, and posts its message.
  void Post(Result result);

  // The oldest result.
  std::optional<Result> Fetch();

  // The result whose message had that lParam. The older ones are dropped with it.
  std::optional<Result> Fetch(LPARAM key);

  // Paces an inventory: waits until none of its tags is queued, or `give_up` is set.
  void AwaitNoTagWaiting(const Event& give_up) const;

 private:
  struct Entry {
    LPARAM key;
    Result result;
  };

  CriticalSection lock_;
  std::deque<Entry> entries_;
  HWND window_ = nullptr;
  LPARAM last_key_ = 0;
  int tags_waiting_ = 0;
  Event no_tag_waiting_{Event::kManualReset};
};

}  // namespace ov410::uhfradio
