// The frames of the "N" module: '~', a length, a payload that is mostly ASCII, and '}'.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/bytes.h"
#include "readerfront/gen2_tag.h"

namespace ov410::readerfront {

// ---- Commands ----

Bytes BuildTildeFrame(std::string_view payload);

namespace tilde_command {

inline constexpr std::string_view kStatus = "ma";
inline constexpr std::string_view kReadGen2Tags = "`g";
inline constexpr std::string_view kReadCode2Tags = "`b";

std::string PowerLevel(std::uint8_t level);
std::string ReadMemory(TagAddress address, std::size_t words);
std::string WriteMemory(TagAddress address, ByteView words);
std::string LockMemory(const FrontLockRequest& request, const Password& password);
std::string Kill(const Password& password);

}  // namespace tilde_command

// ---- Replies ----

// Whether the module has said more than that it got the command.
bool HoldsTildeAnswer(ByteView received);

// These two take silence for consent.
bool IsCommandRefused(ByteView received);
bool IsSettingRefused(ByteView received);

// Whether a write or lock is confirmed.
bool IsWriteDone(ByteView received);

// The fields of the module's status that the library uses. A reply changes those that it holds.
struct TildeStatusBlock {
  int power_level = 0;
  std::string version;
};

void ParseTildeStatus(ByteView received, TildeStatusBlock& status);

// The bytes that a memory read gave. Nothing without a reply that checks.
std::optional<Bytes> ParseTildeReadData(ByteView received);

// ---- The stream of tags ----

class TildeTagReader {
 public:
  // A Gen2 tag's ID is its PC word and EPC; any other has 8 bytes.
  explicit TildeTagReader(bool gen2) : gen2_(gen2) {}

  // Gives an ID when the byte completes a tag's frame.
  std::optional<Bytes> Take(std::uint8_t byte);

 private:
  const bool gen2_;
  bool in_frame_ = false;
  Bytes collected_;  // The length byte and the payload so far.
};

}  // namespace ov410::readerfront
