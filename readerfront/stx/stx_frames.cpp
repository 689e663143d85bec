#include "readerfront/stx/stx_frames.h"

#include <algorithm>

#include "common/hex.h"
#include "common/xor_check.h"
#include "readerfront/frame_search.h"
#include "readerfront/protocol_code.h"

namespace ov410::readerfront {
namespace {

constexpr std::uint8_t kStx = 0x02;
constexpr std::uint8_t kEtx = 0x03;
constexpr std::uint8_t kModuleAddress = 0x01;
constexpr std::uint8_t kHostAddress = 0xFF;

constexpr std::size_t kLengthOffset = 3;
constexpr std::size_t kPayloadOffset = 4;
constexpr std::size_t kFramingSize = 6;
constexpr std::size_t kLongestTagFrame = 100;

// Within a reply's payload.
constexpr std::size_t kStatusOffset = 2;
constexpr std::size_t kDataOffset = 3;

constexpr std::uint8_t kStatusContinue = 0x00;
constexpr std::uint8_t kStatusEnd = 0x01;
constexpr std::uint8_t kStatusAcknowledged = 0x70;

constexpr std::string_view kStreamLetters = "ac";

// The high digit of a report's type byte, or the whole byte for a list of any tags.
constexpr int kShortIdReport = 0x2;
constexpr int kGen2Report = 0x5;
constexpr std::uint8_t kListReport = 0xF1;
constexpr std::size_t kShortIdSize = 8;

int HighDigit(std::uint8_t byte) { return byte >> 4; }

// The size of the PC word and the EPC, by the PC word's first byte; 0 for an unusual one.
std::size_t Gen2IdSize(std::uint8_t pc) {
  return HighDigit(pc) == 3 ? 14 : HighDigit(pc) == 4 ? 18 : 0;
}

// How much of a tag block names the tag, by its first two type digits.
std::size_t TagNameSize(ByteView block) {
  constexpr std::size_t kCrcSize = 2;
  const int type = HighDigit(block[0]);
  const int form = HighDigit(block[1]);
  if (type == kGen2Report && form == 2) {
    const std::size_t id_size = Gen2IdSize(block[3]);
    return id_size == 0 ? 0 : id_size + kCrcSize;
  }
  if (type != kGen2Report && type != kShortIdReport) return 0;
  return form == 0 ? 8 : form == 8 ? 16 : 0;
}

// `records` run to the end of the frame, because an ID of 18 bytes is longer than its record.
std::vector<ByteView> IdsInList(ByteView records, std::size_t count, std::size_t size) {
  constexpr std::size_t kRecordSize = 17;
  constexpr int kShortIdDigit = 0xE;
  std::vector<ByteView> ids;
  for (std::size_t i = 0; i < count && i * kRecordSize < records.size(); ++i) {
    const ByteView record = records.subspan(i * kRecordSize);
    const std::size_t own_size =
        HighDigit(record[0]) == kShortIdDigit ? kShortIdSize : Gen2IdSize(record[0]);
    if (own_size != 0) size = own_size;
    if (size <= record.size()) ids.push_back(record.first(size));
  }
  return ids;
}

}  // namespace

Bytes BuildStxFrame(std::string_view command, ByteView parameters) {
  Bytes frame = {kStx, kModuleAddress, kHostAddress,
                 static_cast<std::uint8_t>(command.size() + parameters.size())};
  Append(frame, AsBytes(command));
  Append(frame, parameters);
  frame.push_back(FrameXor(ByteView(frame).subspan(1)));
  frame.push_back(kEtx);
  return frame;
}

std::optional<ByteView> FindStxPayload(ByteView received) {
  for (ByteView rest = received; rest.size() > kFramingSize; rest = rest.subspan(1)) {
    if (rest[0] != kStx || rest[1] != kHostAddress || rest[2] != kModuleAddress) continue;
    const std::size_t length = rest[kLengthOffset];
    if (length + kFramingSize > rest.size()) break;
    const std::size_t check_offset = kPayloadOffset + length;
    if (length == 0 || rest[check_offset] != FrameXor(rest.first(check_offset).subspan(1))) {
      continue;
    }
    if (rest[check_offset + 1] != kEtx) break;
    return rest.subspan(kPayloadOffset, length);
  }
  return std::nullopt;
}

std::optional<ByteView> StxReplyData(std::string_view command, ByteView payload) {
  const auto to_lower = [](char letter) { return letter - 'A' + 'a'; };
  if (payload.size() < kDataOffset ||
      !std::ranges::equal(payload.first(kStatusOffset), command, {}, {}, to_lower)) {
    return std::nullopt;
  }
  const std::uint8_t status = payload[kStatusOffset];
  const bool must_be_final = IsOneOf<std::string_view>(command, {"HS", "PW", "LK", "KL"});
  const bool good = status == kStatusEnd ||
                    (!must_be_final && IsOneOf(status, {kStatusContinue, kStatusAcknowledged}));
  return good ? std::optional(payload.subspan(kDataOffset)) : std::nullopt;
}

std::optional<ByteView> TagBlockData(ByteView data) {
  constexpr std::size_t kHeadSize = 3;
  if (data.size() <= kHeadSize) return std::nullopt;
  const std::size_t result_offset = kHeadSize + TagNameSize(data);
  if (result_offset >= data.size() || data[result_offset] != 0) return std::nullopt;
  return data.subspan(result_offset + 1);
}

bool HoldsStopReply(ByteView received) {
  while (const auto payload = FindStxPayload(received)) {
    if (payload->size() == kDataOffset && AsText(*payload).starts_with(kStreamLetters)) return true;
    received = received.subspan(payload->data() - received.data());
  }
  return false;
}

std::optional<Bytes> StxTagFrameReader::Next() {
  const auto size_of = [](ByteView start) -> std::optional<std::size_t> {
    const std::size_t size = start[kLengthOffset] + kFramingSize;
    if (start[0] != kStx || size > kLongestTagFrame ||
        !AsText(start).substr(kPayloadOffset).starts_with(kStreamLetters)) {
      return std::nullopt;
    }
    return size;
  };
  const auto is_whole = [](ByteView candidate, std::size_t size) {
    return candidate[size - 1] == kEtx;
  };
  return TakeFrame(pending_, kFramingSize, size_of, is_whole);
}

std::vector<ByteView> IdsInStxFrame(ByteView frame) {
  constexpr std::size_t kTypeOffset = 3;
  constexpr std::size_t kCountOffset = 5;
  constexpr std::size_t kIdOffset = 6;
  const ByteView payload = frame.subspan(kPayloadOffset, frame.size() - kFramingSize);
  if (payload.size() <= kIdOffset || payload[kStatusOffset] != kStatusEnd) return {};

  const ByteView body = payload.subspan(kIdOffset);
  const std::uint8_t type = payload[kTypeOffset];
  if (type == kListReport) {
    return IdsInList(frame.subspan(kPayloadOffset + kIdOffset), payload[kCountOffset], body.size());
  }
  const std::size_t size = HighDigit(type) == kShortIdReport ? kShortIdSize
                           : HighDigit(type) == kGen2Report  ? Gen2IdSize(body[0])
                                                             : 0;
  if (size == 0 || size > body.size()) return {};
  return {body.first(size)};
}

std::string StxLogLine(ByteView frame) { return "0x" + ToHex(frame, ".0x") + "\r\n"; }

}  // namespace ov410::readerfront
