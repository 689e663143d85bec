// The legacy reader's frames: a length byte, a family byte, an operation byte, parameters and a
// CRC-16. Requests carry the complemented check value and replies the plain one.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>

#include "common/bytes.h"

namespace ov410::readerfront {

using LegacyFrame = Bytes;

inline constexpr std::size_t kShortestLegacyFrame = 5;
inline constexpr std::size_t kLongestLegacyFrame = 255;
inline constexpr std::size_t kShortIdSize = 8;
inline constexpr std::size_t kLongIdSize = 12;

// The one command that has no frame around it.
inline constexpr std::uint8_t kStopByte = 0x00;

// The family byte: the reader itself, or the tags of one protocol code.
inline constexpr std::uint8_t kReaderFamily = 0x00;
inline constexpr std::uint8_t kFamily1 = 0x1A;
inline constexpr std::uint8_t kFamily2 = 0x11;
inline constexpr std::uint8_t kFamilyGen2 = 0x20;
inline constexpr std::uint8_t kFamily8 = 0x16;
inline constexpr std::uint8_t kFamily16 = 0x17;
inline constexpr std::uint8_t kFamily16Write = 0x1B;
inline constexpr std::uint8_t kFamilyAny = 0x14;

inline constexpr std::uint8_t kInventoryOperation = 0x1E;

// In the order in which a reading of several protocols serves them.
struct ProtocolFamily {
  std::uint8_t code;
  std::uint8_t family;
};
std::span<const ProtocolFamily> ProtocolFamilies();

// 0 for a byte that is no protocol's.
std::uint8_t FamilyToProtocolCode(std::uint8_t family);

// Whether a frame reports a tag to a reading that takes any protocol.
bool IsAcceptedFamily(std::uint8_t family, std::uint8_t operation);

// Whether a frame of the application's own starts an inventory.
bool IsReadingCommand(ByteView frame);

enum class ReplyKind {
  kAcknowledge,  // Any zero byte.
  kFramed,       // A good frame with the command's family and operation.
  kStatus,       // Any good frame; its first data byte is 0 for success.
};

// The bytes that end every frame of a command, after its arguments.
class FixedBytes {
 public:
  constexpr FixedBytes(std::initializer_list<std::uint8_t> bytes = {}) : size_(bytes.size()) {
    std::ranges::copy(bytes, bytes_.begin());
  }
  ByteView view() const { return ByteView(bytes_).first(size_); }

 private:
  std::array<std::uint8_t, 3> bytes_{};
  std::size_t size_;
};

struct LegacyCommand {
  std::uint8_t family;
  std::uint8_t operation;
  ReplyKind reply;
  FixedBytes tail = {};
};

LegacyFrame BuildLegacyCommand(const LegacyCommand& command, ByteView arguments);

// Writes a request's check value into its last two bytes.
void SealLegacyFrame(std::span<std::uint8_t> frame);

// The outcome of looking through received bytes, to which `data` refers.
struct LegacyReply {
  std::optional<ByteView> data;
  bool met_bad_frame = false;
};

LegacyReply FindLegacyReply(const LegacyCommand& command, ByteView received);

// The first inventory frame of any protocol, whole, in place of the data.
LegacyReply ParseMultiReply(ByteView received);

// What lies between a good frame's operation byte and its check value.
ByteView DataOf(ByteView frame);

// The ID in the data of a reply of that family. Nothing if the data has no known length.
std::optional<ByteView> IdInData(std::uint8_t family, ByteView data);

// What to report for an inventory frame: an empty ID for most frames that hold none.
std::optional<ByteView> IdToReport(ByteView frame);

// The reader gives a Gen2 tag's memory with the air protocol's header bit still in front.
Bytes ShiftBitsLeft(ByteView data);

// Collects the inventory frames of a stream that may hold anything between them.
class LegacyFrameReader {
 public:
  using Accepts = std::function<bool(std::uint8_t family, std::uint8_t operation)>;

  explicit LegacyFrameReader(Accepts accepts) : accepts_(std::move(accepts)) {}

  void Append(std::uint8_t byte) { pending_.push_back(byte); }

  // The oldest good frame, or nothing while its last byte is still on the way.
  std::optional<LegacyFrame> Next();

  // Whether a frame with a bad check value has been dropped since this was last asked.
  bool TakeCheckError();

 private:
  const Accepts accepts_;
  Bytes pending_;
  bool check_error_ = false;
};

}  // namespace ov410::readerfront
