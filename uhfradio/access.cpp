#include "uhfradio/access.h"

#include <algorithm>

#include "uhfradio/tag_selection.h"

namespace ov410::uhfradio {
namespace {

// ---- What depends on the version of the radio's firmware ----

bool VerifiesWrites(std::uint32_t mac_version) { return mac_version > 0x10222; }

std::size_t WordsInOneWrite(std::uint32_t mac_version) { return mac_version < 0x10300 ? 8 : 32; }

bool NeedsRetries(std::uint32_t mac_version) {
  return mac_version < 0x10315 || (mac_version >= 0x10332 && mac_version <= 0x10347);
}

}  // namespace

bool Access::PrepareNextRound() {
  return round().tag.empty() && NeedsRetries(context().mac_version);
}

void Access::ReportEnd() {
  OutputDebugStringW(TEXT("Access Done\n"));
  const bool has_outcome = answered() || !round().error_text.empty();
  if (!tag_seen() || !has_outcome) Report(kNotDetected);
}

RfidStatus ChunkedWrite::CallHost() {
  const bool verify = VerifiesWrites(context().mac_version);
  const RfidWrite record = {
      .length = sizeof(record),
      .common = CommonParameters(1),
      .write_type = RFID_WRITE_SEQUENTIAL,
      .sequential = {.length = sizeof(RfidSequentialWords),
                     .bank = bank_,
                     .word_count = static_cast<std::uint16_t>(ChunkSize()),
                     .word_offset = static_cast<std::uint16_t>(offset_ + written_),
                     .words = &words_[written_]},
      .verify = verify,
      .verify_retry_count = verify ? 7u : 3u,
      .access_password = password_};
  return RFID_18K6CTagWrite(context().radio, &record, context().options.selecting || written_ > 0);
}

bool ChunkedWrite::PrepareNextRound() {
  if (IsAtLastStep()) return Access::PrepareNextRound();
  if (round().tag.empty() || !round().access_seen || !round().error_text.empty()) return false;

  const DWORD time_out = context().options.time_out;
  if (time_out != 0 && std::exchange(chunk_time_, {}).Elapsed() >= time_out) return false;

  if ((written_ == 0 || bank_ == kEpcBank) && !SelectTagOfThisRound()) return false;
  written_ += ChunkSize();
  return true;
}

std::size_t ChunkedWrite::ChunkSize() const {
  return std::min(WordsInOneWrite(context().mac_version), words_.size() - written_);
}

// The tag gave its PC word and EPC before the chunk was written, and the chunk may have changed
// them.
bool ChunkedWrite::SelectTagOfThisRound() {
  Bytes identity = round().tag;
  for (std::size_t i = written_; bank_ == kEpcBank && i < written_ + ChunkSize(); ++i) {
    const std::size_t word = offset_ + i;
    if (word < kPcWord || word - kPcWord >= identity.size() / 2) continue;
    identity[2 * (word - kPcWord)] = words_[i] >> 8;
    identity[2 * (word - kPcWord) + 1] = words_[i];
  }
  return SetSelectCriterion(context().radio, kPcWord, {identity, 8 * identity.size()}) &&
         SetQueryGroup(context().radio, true);
}

}  // namespace ov410::uhfradio
