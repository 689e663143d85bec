#include "uhfradio/result_queue.h"

#include <ov410/ovksuhf.h>

#include <algorithm>
#include <iterator>
#include <utility>

namespace ov410::uhfradio {
namespace {

constexpr std::size_t kCapacity = 29;

WPARAM WparamOf(ResultKind kind) {
  if (kind == ResultKind::kText) return OVKSUHF_WPARAM_TEXT;
  return kind == ResultKind::kData ? OVKSUHF_WPARAM_DATA : OVKSUHF_WPARAM_EPC;
}

}  // namespace

void ResultQueue::SetWindow(HWND window) {
  const Lock lock(lock_);
  window_ = window;
}

void ResultQueue::Clear() {
  while (Fetch()) {
  }
}

void ResultQueue::Post(Result result) {
  const ResultKind kind = result.kind;
  const Lock lock(lock_);
  OutputDebugStringW(TEXT("Posting Message : "));
  if (entries_.size() == kCapacity) Fetch();

  last_key_ = last_key_ % INT32_MAX + 1;  // It survives an application that keeps it in 32 bits.
  entries_.push_back({last_key_, std::move(result)});
  if (kind == ResultKind::kInventoryEpc && tags_waiting_++ == 0) no_tag_waiting_.Reset();
  PostMessageW(window_, kind == ResultKind::kText ? UHF_MSG_RESULT : UHF_MSG_LONGDATA,
               WparamOf(kind), last_key_);
  OutputDebugStringW(TEXT("Done\n"));
}

std::optional<Result> ResultQueue::Fetch() {
  const Lock lock(lock_);
  if (entries_.empty()) return std::nullopt;

  Result result = std::move(entries_.front().result);
  entries_.pop_front();
  if (result.kind == ResultKind::kInventoryEpc) {
    OutputDebugStringW(TEXT("Reading INV RESULT : "));
    if (--tags_waiting_ == 0) no_tag_waiting_.Set();
    OutputDebugStringW(TEXT(" Done \n"));
  }
  return result;
}

std::optional<Result> ResultQueue::Fetch(LPARAM key) {
  const Lock lock(lock_);
  OutputDebugStringW(TEXT("Retrieving Message : "));
  if (std::ranges::find(entries_, key, &Entry::key) == entries_.end()) {
    OutputDebugStringW(TEXT("invalid message request\n"));
    return std::nullopt;
  }
  while (entries_.front().key != key) Fetch();
  OutputDebugStringW(TEXT("Done\n"));
  return Fetch();
}

void ResultQueue::AwaitNoTagWaiting(const Event& give_up) const {
  OutputDebugStringW(TEXT("Writing INV RESULT : "));
  const HANDLE events[] = {no_tag_waiting_.handle(), give_up.handle()};
  if (WaitForMultipleObjects(std::size(events), events, FALSE, INFINITE) != WAIT_OBJECT_0) {
    OutputDebugStringW(TEXT("in idle "));
  }
}

}  // namespace ov410::uhfradio
