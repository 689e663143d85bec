#include "uhfradio/results.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

#include "common/hex.h"
#include "common/text.h"

namespace ov410::uhfradio {
namespace {

constexpr std::size_t kMaxEpcSize = 68;
constexpr std::size_t kMaxDataSize = 512;

Bytes CutTo(std::size_t size, ByteView bytes) {
  return {bytes.begin(), bytes.begin() + std::min(size, bytes.size())};
}

}  // namespace

void Results::ChangeMode(DWORD set_bits, DWORD clear_bits) {
  const Lock lock(lock_);
  mode_ = (mode_ | set_bits) & ~clear_bits;
}

WideString Results::LatestEpc() const {
  const Lock lock(lock_);
  return *Render(latest_epc_);
}

WideString Results::LatestData() const {
  const Lock lock(lock_);
  return *Render(latest_data_);
}

void Results::SetLastResult(ResultCode code) {
  const Lock lock(lock_);
  CopyText(code.text, last_text_, std::size(last_text_));
}

void Results::Report(ResultCode code, SyncOutcome* sync) {
  if (Queues(sync)) return PostResult(code);
  SetLastResult(code);
  if (sync) sync->value = code.value;
}

void Results::PostResult(ResultCode code) {
  SetLastResult(code);
  queue_.Post({.kind = ResultKind::kText, .text = WideString(code.text)});
}

void Results::AwaitTurnOfTag(const Event& give_up, SyncOutcome* sync) const {
  if (Queues(sync)) queue_.AwaitNoTagWaiting(give_up);
}

void Results::StoreFoundTag(ByteView epc, std::int32_t strength, SyncOutcome* sync) {
  const Lock lock(lock_);
  latest_epc_.data = CutTo(kMaxEpcSize, epc);
  latest_epc_.strength = strength;
  if (Queues(sync)) queue_.Post(latest_epc_);
  if (sync && !sync->data) sync->data = latest_epc_.data;
}

void Results::StoreAddressedTag(ByteView epc, SyncOutcome* sync) {
  const Lock lock(lock_);
  latest_epc_.data = CutTo(kMaxEpcSize, epc);
  if (Queues(sync) && (mode_ & OVKSUHF_MODE_ADDRESSED_EPC)) {
    queue_.Post({ResultKind::kAddressedEpc, {}, latest_epc_.data, latest_epc_.strength});
  }
}

void Results::StoreData(ByteView data, SyncOutcome* sync) {
  const Lock lock(lock_);
  latest_data_.data = CutTo(kMaxDataSize, data);
  if (Queues(sync)) queue_.Post(latest_data_);
  if (sync) sync->data = latest_data_.data;
}

std::optional<WideString> Results::Render(const std::optional<Result>& result) const {
  if (!result) return std::nullopt;
  if (result->kind == ResultKind::kText) return result->text;

  std::string text = ToHex(result->data);
  if (result->kind != ResultKind::kData && (mode_ & OVKSUHF_MODE_RSSI)) {
    text += Format(",RSSI=%.1f", result->strength * 0.1);
  }
  return ToWide(text);
}

}  // namespace ov410::uhfradio
