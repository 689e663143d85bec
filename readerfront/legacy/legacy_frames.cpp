#include "readerfront/legacy/legacy_frames.h"

#include <utility>

#include "common/crc16.h"
#include "readerfront/frame_search.h"
#include "readerfront/protocol_code.h"

namespace ov410::readerfront {
namespace {

constexpr std::size_t kHeaderSize = 3;
constexpr std::size_t kCheckSize = 2;
constexpr std::size_t kLongestInventoryFrame = 30;

// A Gen2 tag's ID comes between its PC word and its CRC.
constexpr std::size_t kGen2IdMargin = 2;

constexpr ProtocolFamily kProtocolFamilies[] = {{kProtocolGen2, kFamilyGen2},
                                                {kProtocol1, kFamily1},
                                                {kProtocol2, kFamily2},
                                                {kProtocol8, kFamily8},
                                                {kProtocol16, kFamily16}};

bool IsTagFamily(std::uint8_t family) {
  constexpr std::uint8_t kFamilyWithoutCode = 0x15;
  return FamilyToProtocolCode(family) != 0 || family == kFamily16Write ||
         family == kFamilyWithoutCode;
}

bool IsAnyProtocolInventory(std::uint8_t operation) { return operation == 1 || operation == 2; }

// Whether `bytes` hold all of the frame that their first byte announces.
bool HoldsWholeFrame(ByteView bytes) {
  return bytes[0] >= kShortestLegacyFrame && bytes[0] <= bytes.size();
}

std::optional<ByteView> GoodFrameAt(ByteView bytes) {
  if (!HoldsWholeFrame(bytes)) return std::nullopt;
  const ByteView frame = bytes.first(bytes[0]);
  return crc16_ccitt(frame) == 0xFFFF ? std::optional(frame) : std::nullopt;
}

LegacyReply FindFramed(const LegacyCommand& command, ByteView received) {
  constexpr std::size_t kStepAfterBadFrame = 4;
  LegacyReply reply;
  for (std::size_t start = 0; !reply.data && start + kHeaderSize <= received.size();) {
    if (received[start + 1] != command.family || received[start + 2] != command.operation) {
      ++start;
    } else if (const auto frame = GoodFrameAt(received.subspan(start))) {
      reply.data = DataOf(*frame);
    } else {
      reply.met_bad_frame = true;
      start += kStepAfterBadFrame;
    }
  }
  return reply;
}

LegacyReply FindStatus(ByteView received) {
  for (std::size_t start = 0; start < received.size(); ++start) {
    const auto frame = GoodFrameAt(received.subspan(start));
    if (frame && !DataOf(*frame).empty()) return {DataOf(*frame), start > 0};
  }
  return {std::nullopt, !received.empty()};
}

}  // namespace

std::span<const ProtocolFamily> ProtocolFamilies() { return kProtocolFamilies; }

std::uint8_t FamilyToProtocolCode(std::uint8_t family) {
  const auto* found = std::ranges::find(kProtocolFamilies, family, &ProtocolFamily::family);
  return found == std::end(kProtocolFamilies) ? 0 : found->code;
}

bool IsAcceptedFamily(std::uint8_t family, std::uint8_t operation) {
  return IsTagFamily(family) && IsAnyProtocolInventory(operation);
}

bool IsReadingCommand(ByteView frame) {
  return frame.size() >= kHeaderSize && (IsTagFamily(frame[1]) || frame[1] == kFamilyAny) &&
         (frame[2] == kInventoryOperation || IsAnyProtocolInventory(frame[2]));
}

LegacyFrame BuildLegacyCommand(const LegacyCommand& command, ByteView arguments) {
  LegacyFrame frame = {0, command.family, command.operation};
  Append(frame, arguments);
  Append(frame, command.tail.view());
  frame.resize(frame.size() + kCheckSize);
  frame[0] = static_cast<std::uint8_t>(frame.size());
  SealLegacyFrame(frame);
  return frame;
}

void SealLegacyFrame(std::span<std::uint8_t> frame) {
  const std::uint16_t check = crc16_ccitt(frame.first(frame.size() - kCheckSize));
  frame[frame.size() - 2] = check >> 8;
  frame[frame.size() - 1] = check & 0xFF;
}

LegacyReply FindLegacyReply(const LegacyCommand& command, ByteView received) {
  if (command.reply == ReplyKind::kFramed) return FindFramed(command, received);
  if (command.reply == ReplyKind::kStatus) return FindStatus(received);
  if (std::ranges::find(received, 0) == received.end()) return {};
  return {.data = ByteView()};
}

LegacyReply ParseMultiReply(ByteView received) {
  for (ByteView rest = received; rest.size() >= kHeaderSize; rest = rest.subspan(1)) {
    if (FamilyToProtocolCode(rest[1]) == 0 || rest[2] != kInventoryOperation) continue;
    const auto frame = GoodFrameAt(rest);
    return {frame, !frame && HoldsWholeFrame(rest)};
  }
  return {};
}

ByteView DataOf(ByteView frame) {
  return frame.subspan(kHeaderSize, frame.size() - kHeaderSize - kCheckSize);
}

std::optional<ByteView> IdInData(std::uint8_t family, ByteView data) {
  const std::size_t margin = family == kFamilyGen2 ? kGen2IdMargin : 0;
  for (const std::size_t size : {kShortIdSize, kLongIdSize}) {
    if (data.size() == size + 2 * margin) return data.subspan(margin, size);
  }
  return std::nullopt;
}

std::optional<ByteView> IdToReport(ByteView frame) {
  const ByteView data = DataOf(frame);
  const auto id = IdInData(frame[1], data);

  // A Gen2 frame of that size stands for a tag, but is too short to say which.
  if (!id && data.size() == kShortIdSize) return std::nullopt;
  return id.value_or(ByteView());
}

Bytes ShiftBitsLeft(ByteView data) {
  Bytes shifted(data.size());
  for (std::size_t i = 0; i < data.size(); ++i) {
    shifted[i] = data[i] << 1 | data[(i + 1) % data.size()] >> 7;
  }
  return shifted;
}

std::optional<LegacyFrame> LegacyFrameReader::Next() {
  const auto size_of = [this](ByteView start) -> std::optional<std::size_t> {
    const std::size_t size = start[0];
    if (!accepts_(start[1], start[2]) || size > kLongestInventoryFrame) return std::nullopt;
    return size;
  };
  const auto is_whole = [this](ByteView candidate, std::size_t /*size*/) {
    if (GoodFrameAt(candidate)) return true;
    check_error_ = true;
    return false;
  };
  return TakeFrame(pending_, kHeaderSize, size_of, is_whole);
}

bool LegacyFrameReader::TakeCheckError() { return std::exchange(check_error_, false); }

}  // namespace ov410::readerfront
