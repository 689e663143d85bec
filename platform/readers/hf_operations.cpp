// The 13.56 MHz readers: how each family starts an operation. The repeated power calls and the
// short waits between them all reach the module, so their number and order are to be kept.

#include <optional>
#include <string>
#include <utility>

#include "common/text.h"
#include "platform/readers/hf_frames.h"
#include "platform/readers/hf_reader.h"
#include "platform/readers/module_slot.h"

namespace ov410::platform {
namespace {

// In milliseconds.
constexpr DWORD kSettlingTime = 1;
constexpr DWORD kStartUpBeforeWrite = 70;
constexpr DWORD kRf2PowerInterval = 20;
constexpr DWORD kPauseBeforeStopMark = 10;

constexpr int kRf1UhfWakeUps = 4;

constexpr std::uint8_t kStopMarkBlock = 1;
constexpr std::string_view kStopMark = "31313131";

constexpr WCHAR kWriteFailed[] = TEXT("WriteFile Fail");

void PowerOnThrice() {
  SlotOn();
  Sleep(kRf2PowerInterval);
  SlotOn();
  Sleep(kRf2PowerInterval);
  SlotOn();
}

// Nothing unless exactly this data would reach exactly this block.
std::optional<Bytes> CheckedWriteFrame(const HfFamily& family, int block, const WCHAR* data) {
  const auto number = BlockNumberOf(block);
  if (!number || !data) return std::nullopt;
  const WideView text = data;
  const std::string ansi = ToMultiByte(text);
  const bool one_block = text.size() == kDigitsPerBlock && ansi.size() == kDigitsPerBlock;
  if (ToWide(ansi) != text || (family.blocks.write_fills_one_block && !one_block))
    return std::nullopt;
  return WriteFrame(*number, ansi);
}

}  // namespace

// ---- Steps that the operations share ----

void HfReader::Begin(const Lock& held, HfMode mode) {
  Reset(held, mode);
  state_.busy = true;
  state_.ClearTexts();
}

bool HfReader::Request(const Lock& held, HfMode mode, ByteView command) {
  Begin(held, mode);
  state_.busy = port_.Write(command);
  return state_.busy;
}

void HfReader::Settle() { Sleep(kSettlingTime); }

// Settles between the steps of an operation. If the last RF1UHF exchange has left the reader on, it
// is switched off now, on the caller's thread, so that this cannot undo the power-on which follows.
void HfReader::PowerOffIfOwedAndSettle() {
  const bool owed = [this] {
    const Lock lock(lock_);
    return std::exchange(power_off_owed_, false);
  }();
  if (owed) SlotOff();
  Settle();
  if (owed) SlotOff();
}

// How the families whose block steps wake the reader make it ready for a frame.
void HfReader::PowerUpForFrame() {
  SlotOn();
  Settle();
  port_.Purge();
  Settle();
  PowerOffIfOwedAndSettle();
  SlotOn();
}

// ---- UIDs ----

bool HfReader::ReadUid(const HfFamily& family) {
  switch (family.kind) {
    case HfFamily::kRf1: {
      StopIfBusy(family);
      const Lock lock(lock_);
      port_.Purge();
      SlotOn();
      Begin(lock, HfMode::kUid);
      break;
    }
    case HfFamily::kRf2:
      ReadRf2Uid();
      break;
    case HfFamily::kRf3: {
      StopIfBusy(family);
      const Lock lock(lock_);
      return Request(lock, HfMode::kUid, UidRequestFrame());
    }
    case HfFamily::kRf1Uhf:
      ReadRf1UhfUid();
      break;
    case HfFamily::kRfsUhf: {
      const Lock lock(lock_);
      return Request(lock, HfMode::kUid, AsBytes(kStartUidStream));
    }
  }
  return true;
}

void HfReader::ReadRf2Uid() {
  port_.Purge();
  port_.Close();
  PowerOnThrice();
  {
    const Lock lock(lock_);
    Begin(lock, HfMode::kUid);  // Before the port opens: the reader may be sending already.
  }
  Open(kRf2);
  PowerOnThrice();
}

void HfReader::ReadRf1UhfUid() {
  Settle();
  for (int round = 1; round <= kRf1UhfWakeUps; ++round) {
    SlotOn();
    {
      const Lock lock(lock_);
      port_.Purge();
      if (round == kRf1UhfWakeUps) Begin(lock, HfMode::kUid);
    }
    PowerOffIfOwedAndSettle();
  }
  port_.Purge();
  SlotOn();
}

// ---- Block reads ----

bool HfReader::ReadBlocks(const HfFamily& family, int first, int last) {
  const auto range = BlockRangeOf(first, last);
  if (!range) return false;
  if (family.blocks.wakes_reader) return WakeAndRead(family, *range);
  StopIfBusy(family);
  const Lock lock(lock_);
  if (family.blocks.powers_on_at_frame) SlotOn();
  return RequestBlocks(lock, HfMode::kBlockRead, *range);
}

bool HfReader::RequestBlocks(const Lock& held, HfMode mode, BlockRange range) {
  port_.Purge();
  state_.range = range;
  return Request(held, mode, ReadFrame(range));
}

bool HfReader::WakeAndRead(const HfFamily& family, BlockRange range) {
  SlotOn();
  if (StopIfBusy(family)) {
    PostAsStatus(family, {TEXT("Block Init Read Fail Retry"), HfStatus::kReadAgain});
  }
  port_.Purge();
  PowerOffIfOwedAndSettle();
  {
    const Lock lock(lock_);
    Begin(lock, HfMode::kBlockRead);
    state_.range = range;
  }
  PowerUpForFrame();
  const Lock lock(lock_);
  const bool written = port_.Write(ReadFrame(range));
  if (!written) state_.busy = false;
  return written;
}

// ---- Block writes ----

bool HfReader::PrepareWrite(const HfFamily& family) {
  port_.Purge();
  StopIfBusy(family);
  SlotOff();
  SlotOn();
  Sleep(kStartUpBeforeWrite);
  return true;
}

bool HfReader::WriteBlock(const HfFamily& family, int block, const WCHAR* data) {
  const auto frame = CheckedWriteFrame(family, block, data);
  if (!frame) return false;
  if (family.blocks.stops_before_write) {
    StopIfBusy(family);
  } else if (family.blocks.wakes_reader) {
    WakeForWrite(family);
  }
  if (SendWrite(family, *frame)) return true;
  Stop(family);
  return false;
}

void HfReader::WakeForWrite(const HfFamily& family) {
  SlotOn();
  if (StopIfBusy(family)) PostAsStatus(family, {kWriteFailed, HfStatus::kWriteFailed});
  PowerUpForFrame();
  port_.Purge();
  Settle();
}

// An answer counts only from the moment that the frame goes out. Some families take any line for
// the confirmation, and one that came earlier confirms nothing.
bool HfReader::SendWrite(const HfFamily& family, ByteView frame) {
  const Lock lock(lock_);
  if (family.blocks.powers_on_at_frame) SlotOn();
  if (family.blocks.purges_before_write) port_.Purge();
  Begin(lock, HfMode::kBlockWrite);
  const bool written = port_.Write(frame);
  if (family.blocks.posts_write_progress) {
    Post(family, {written ? TEXT("WriteFile") : kWriteFailed, HfStatus::kProgress});
  }
  return written;
}

bool HfReader::EndWrite(const HfFamily& family) {
  port_.Purge();
  return Stop(family);
}

bool HfReader::WriteStopMark() {
  Settle();
  {
    const Lock lock(lock_);
    Reset(lock, HfMode::kBlockWrite);
    state_.busy = true;
    port_.Purge();
  }
  Sleep(kPauseBeforeStopMark);
  if (port_.Write(WriteFrame(kStopMarkBlock, kStopMark).value())) return true;
  Post(kRf2, {kWriteFailed, HfStatus::kWritten});
  return false;
}

// ---- Locks ----

bool HfReader::LockBlock(int block) {
  const auto number = BlockNumberOf(block);
  if (!number) return false;
  StopIfBusy(kRf3);
  const Lock lock(lock_);
  return RequestLock(lock, *number);
}

bool HfReader::RequestLock(const Lock& held, std::uint8_t block) {
  state_.lock_block = block;
  return Request(held, HfMode::kLock, LockFrame(block));
}

bool HfReader::ReadBack(int block, int further_blocks) {
  const auto range = BlockRangeOf(block, further_blocks);
  if (!range) return false;
  StopIfBusy(kRf3);
  const Lock lock(lock_);
  return RequestBlocks(lock, HfMode::kReadBack, *range);
}

}  // namespace ov410::platform
