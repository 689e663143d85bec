// Makes sense of what a 13.56 MHz reader sends, byte by byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "common/text.h"
#include "platform/posted_buffers.h"
#include "platform/readers/answer_line.h"
#include "platform/readers/hf_family.h"
#include "platform/readers/hf_frames.h"

namespace ov410::platform {

// The answer that is expected. While idle, every byte is dropped.
enum class HfMode { kUid, kBlockRead, kBlockWrite, kLock, kReadBack, kIdle };

// The operation under way and the results of the last. All five families share one.
struct HfReaderState {
  static constexpr std::size_t kLongestLine = 255;

  // Forgets the answer so far and expects a new one. The texts and the lock count stay.
  void Expect(HfMode new_mode);
  void ClearTexts();

  HfMode mode = HfMode::kUid;
  bool busy = false;
  bool acknowledged = false;
  bool block_taken = false;  // The data frame of a block read has come.
  BlockRange range;
  std::uint8_t lock_block = 0;
  int lock_count = 0;  // Counts the confirmations of a lock, and then its read-backs.
  AnswerLine<kLongestLine> line;

  WideString status_text;
  WideString uid_text;
  WideString block_text;
  PostedTexts<kLongestLine> posted_uids;
};

struct HfReport {
  const WCHAR* text;
  HfStatus status;
};

// What the driver is to do about a byte: post the report, if there is one, and then take the step.
struct HfReaction {
  enum Step {
    kListen,
    kPurge,
    kEndExchange,
    kPurgeAndEndExchange,
    kRepeatLock,
    kReadBack,
    kAnnounceReadBack,  // Tell the user that the locked block could be read.
    kAnnounceRefusal,   // Tell the user that it could not, and read it back again.
    kFinishLock,
  };

  Step step = kListen;
  std::optional<HfReport> report = std::nullopt;
};

HfReaction TakeAnswerByte(HfReaderState& state, const HfDialect& dialect, std::uint8_t byte);

}  // namespace ov410::platform
