#include "platform/readers/hf_answers.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "common/text.h"
#include "platform/control_bytes.h"

namespace ov410::platform {
namespace {

using enum HfStatus;
using enum HfReaction::Step;

constexpr std::size_t kShortestUid = 16;
constexpr int kLockConfirmations = 3;
constexpr int kReadBacks = 6;

constexpr WideView kConfirmation = TEXT("OK");
constexpr WideView kRefusal = TEXT("error");
constexpr WideView kFramedWriteRefusal = TEXT("erro");
constexpr WideView kBadRangePrefix = TEXT("err BLK");

constexpr WCHAR kWaitingToRead[] = TEXT("Waiting... to Read Block");
constexpr WCHAR kReadOk[] = TEXT("Block Read OK");
constexpr WCHAR kReadRefused[] = TEXT("Block Read Retry");
constexpr WCHAR kBadBlockData[] = TEXT("BlockData Read Retry");
constexpr WCHAR kWriteOk[] = TEXT("Write Success");
constexpr WCHAR kWriteRefused[] = TEXT("Write - Retry");

// The pairs of characters from last to first. An odd one at the front is dropped.
WideString ReverseHexPairs(WideView line) {
  WideString reversed;
  for (; line.size() >= 2; line.remove_suffix(2)) reversed += line.substr(line.size() - 2);
  return reversed;
}

// What an application would see of the text, which is what its length must be judged by.
WideString UpToTerminator(WideView text) {
  return WideString(text.substr(0, text.find(TEXT('\0'))));
}

bool IsOneOf(std::uint8_t byte, std::string_view bytes) {
  return bytes.find(static_cast<char>(byte)) != bytes.npos;
}

class AnswerDecoder {
 public:
  AnswerDecoder(HfReaderState& state, const HfDialect& dialect)
      : state_(state), line_(state.line), dialect_(dialect) {}

  HfReaction Take(std::uint8_t byte) {
    if (byte == kStx) {
      if (dialect_.frames_answers && state_.mode != HfMode::kLock) line_.Clear();
      return {};
    }
    const bool framed = dialect_.frames_answers;
    switch (state_.mode) {
      case HfMode::kUid:
        return InUid(byte);
      case HfMode::kBlockRead:
        return InBlockRead(byte);
      case HfMode::kBlockWrite:
        return InBlockWrite(byte);
      case HfMode::kLock:
        return framed ? InLock(byte) : HfReaction{};
      case HfMode::kReadBack:
        return framed ? InReadBack(byte) : HfReaction{};
      case HfMode::kIdle:
        break;
    }
    return {};
  }

 private:
  // ---- UIDs ----

  HfReaction InUid(std::uint8_t byte) {
    if (byte == kAck && dialect_.frames_answers) return Acknowledge(TEXT("Waiting... to Read UID"));
    if (IsOneOf(byte, dialect_.uid_ends)) return EndUid();
    if (!IsOneOf(byte, dialect_.uid_ignores)) line_.Append(byte);
    return {};
  }

  HfReaction EndUid() {
    // In a stream, the LF of a CR LF ends an empty line, which is no tag.
    if (line_.overlong() || (dialect_.streams_uids && !line_.begun())) {
      line_.Clear();
      return {};
    }
    TakeUid(dialect_.reverses_uid);
    return ReportUid(kUid, dialect_.streams_uids ? kPurge : kEndExchange);
  }

  // ---- Block reads ----

  HfReaction InBlockRead(std::uint8_t byte) {
    const bool framed = dialect_.frames_answers;
    switch (byte) {
      case kAck:
        return Acknowledge(kWaitingToRead);
      case kEtx:
        return framed ? EndFramedBlocks() : EndBlockData();
      case kLf:
        return framed ? HfReaction{} : EndUidOfBlocks();
      case kCr:
        return {};
      default:
        return Completes(byte, kRefusal) ? FailRead(kReadRefused) : HfReaction{};
    }
  }

  HfReaction EndBlockData() {
    if (state_.block_taken) return {};
    const WideString data = line_.Take();
    if (data.size() < kDigitsPerBlock) return Report(TEXT("Block Data Length Retry"), kReadAgain);
    if (data.starts_with(kBadRangePrefix)) {
      return Report(TEXT("error Check Block Length, Retry"), kReadAgain);
    }
    state_.ClearTexts();
    state_.block_text = UpToTerminator(data);
    state_.block_taken = true;
    return {};
  }

  HfReaction EndUidOfBlocks() {
    TakeUid(/*reversed=*/true);
    if (state_.uid_text.size() < kShortestUid ||
        !HoldsBlocks(state_.range.last_or_further - state_.range.first + 1)) {
      return FailRead(kBadBlockData);
    }
    if (!dialect_.reports_blocks_by_uid) return Report(kReadOk, kBlocksRead);
    if (!state_.acknowledged) return Report(TEXT("g_bWriteCMDFirst 0x06"), kReadAgain);
    return ReportUid(kBlocksRead, kEndExchange);
  }

  HfReaction EndFramedBlocks() {
    if (!TakeFramedBlocks()) return FailRead(kBadBlockData, kPurgeAndEndExchange);
    state_.status_text = kReadOk;
    return {kEndExchange, HfReport{TEXT("Block Success"), kBlocksRead}};
  }

  HfReaction FailRead(const WCHAR* text, HfReaction::Step step = kEndExchange) {
    state_.ClearTexts();
    return Report(text, kReadAgain, step);
  }

  // ---- Block writes ----

  HfReaction InBlockWrite(std::uint8_t byte) {
    const bool framed = dialect_.frames_answers;
    if (byte == kAck) return Acknowledge(TEXT("Waiting... to Write"));
    if (byte == kNak && dialect_.nak_refuses_write) {
      return Report(TEXT("Write Block Error 0x15"), kWriteFailed);
    }
    if (byte == kEtx) {
      return framed && line_.text() == kConfirmation ? Report(kWriteOk, kWritten) : HfReaction{};
    }
    if (byte == kCr && !framed) return EndUidOfWrite();
    if (Completes(byte, framed ? kFramedWriteRefusal : kRefusal)) {
      return Report(kWriteRefused, kWriteFailed);
    }
    return {};
  }

  HfReaction EndUidOfWrite() {
    if (line_.overlong()) return Report(kWriteRefused, kWriteFailed);
    TakeUid(/*reversed=*/true);
    if (state_.acknowledged || dialect_.writes_need_no_ack) return Report(kWriteOk, kWritten);

    // This may be the UID that a reader sends when it powers up, with the answer still to come.
    return {kListen, HfReport{TEXT("WriteCMDFirst"), kWriteFailed}};
  }

  // ---- Locks ----

  HfReaction InLock(std::uint8_t byte) {
    if (byte == kAck || byte == kCr || byte == kLf) return {};
    if (byte != kEtx) {
      return Completes(byte, kRefusal) ? Report(TEXT("Lock Success2"), kLockRefused) : HfReaction{};
    }
    if (line_.text() != kConfirmation) return {};
    if (++state_.lock_count < kLockConfirmations) return {kRepeatLock};
    state_.lock_count = 0;
    return {kReadBack};
  }

  HfReaction InReadBack(std::uint8_t byte) {
    if (byte == kAck) {
      state_.lock_count = std::min(state_.lock_count + 1, kReadBacks);
      return Acknowledge(kWaitingToRead);
    }
    if (byte == kEtx) return EndReadBack();
    if (byte == kCr || byte == kLf || !Completes(byte, kRefusal)) return {};
    state_.ClearTexts();
    state_.status_text = kReadRefused;
    return {kAnnounceRefusal};
  }

  HfReaction EndReadBack() {
    if (state_.lock_count == kReadBacks) {
      state_.lock_count = 0;
      return {kFinishLock};
    }
    if (TakeFramedBlocks()) {
      state_.status_text = kReadOk;
      return {kAnnounceReadBack};
    }
    state_.ClearTexts();
    state_.status_text = kBadBlockData;
    return {kReadBack};
  }

  // ---- Steps that the modes share ----

  // Appends the byte, and says whether the line now reads `word`.
  bool Completes(std::uint8_t byte, WideView word) {
    line_.Append(byte);
    return line_.text() == word;
  }

  void TakeUid(bool reversed) {
    const WideString line = line_.Take();
    state_.uid_text = UpToTerminator(reversed ? ReverseHexPairs(line) : line);
  }

  // Whether the line, which becomes the block text, has as many blocks as were asked for.
  bool TakeFramedBlocks() {
    state_.block_text = UpToTerminator(line_.Take());
    return HoldsBlocks(state_.range.last_or_further + 1);
  }

  bool HoldsBlocks(int count) const {
    return std::ssize(state_.block_text) == count * int{kDigitsPerBlock};
  }

  HfReaction Acknowledge(const WCHAR* text) {
    state_.ClearTexts();
    state_.acknowledged = true;
    return Report(text, kProgress, kListen);
  }

  HfReaction Report(const WCHAR* text, HfStatus status, HfReaction::Step step = kEndExchange) {
    state_.status_text = text;
    return {step, HfReport{text, status}};
  }

  HfReaction ReportUid(HfStatus status, HfReaction::Step step) {
    return Report(state_.posted_uids.Keep(state_.uid_text), status, step);
  }

  HfReaderState& state_;
  AnswerLine<HfReaderState::kLongestLine>& line_;
  const HfDialect& dialect_;
};

}  // namespace

void HfReaderState::Expect(HfMode new_mode) {
  mode = new_mode;
  acknowledged = false;
  block_taken = false;
  line.Clear();
}

void HfReaderState::ClearTexts() {
  uid_text.clear();
  block_text.clear();
}

HfReaction TakeAnswerByte(HfReaderState& state, const HfDialect& dialect, std::uint8_t byte) {
  return AnswerDecoder(state, dialect).Take(byte);
}

}  // namespace ov410::platform
