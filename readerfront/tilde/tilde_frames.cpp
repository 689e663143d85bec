#include "readerfront/tilde/tilde_frames.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "common/hex.h"
#include "common/text.h"
#include "common/xor_check.h"

namespace ov410::readerfront {
namespace {

constexpr char kOpen = '~';
constexpr char kClose = '}';

constexpr std::string_view kAcknowledged = "\x90\x90";
constexpr std::string_view kCommandRefused = "\x91\x91";
constexpr std::string_view kSettingRefused = "\x5B\x5B";
constexpr std::string_view kWriteDone =
    "\xAE"
    "01";
constexpr char kStatusMark = 'n';
constexpr char kDataMark = '\xA0';

char XorOf(std::string_view text) { return static_cast<char>(FrameXor(AsBytes(text))); }

// The module writes capitals; anything else counts as 0.
Bytes DecodeHex(std::string_view text) {
  const auto value = [](char digit) { return digit >= 'a' ? 0 : HexDigitValue(digit).value_or(0); };
  Bytes bytes(text.size() / 2);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    bytes[i] = value(text[2 * i]) << 4 | value(text[2 * i + 1]);
  }
  return bytes;
}

// The payloads of all frames but the acknowledgements, in order.
std::vector<std::string_view> AnswersIn(ByteView received) {
  std::vector<std::string_view> answers;
  for (std::size_t i = 0; i + 2 < received.size(); ++i) {
    const std::size_t length = received[i + 1];
    const std::size_t end = i + 2 + length;
    if (received[i] != kOpen || end >= received.size() || received[end] != kClose) continue;
    const std::string_view payload = AsText(received.subspan(i + 2, length));
    if (payload != kAcknowledged) answers.push_back(payload);
  }
  return answers;
}

bool Holds(ByteView received, std::string_view answer) {
  return std::ranges::count(AnswersIn(received), answer) > 0;
}

// `fields` are letters, each followed by its value.
void ParseStatusFields(std::string_view fields, TildeStatusBlock& status) {
  constexpr std::size_t kLongestValue = 3;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const std::string_view value = fields.substr(i + 1, kLongestValue);
    if (value.empty() || value[0] < '0' || value[0] > '9') continue;
    if (fields[i] == 'p')
      std::from_chars(value.data(), value.data() + value.size(), status.power_level);
    if (fields[i] == 'v') status.version = TextAt(value.data(), value.size());
  }
}

// The lock command's mask or action word. The ten values go in from the lowest bit up, the first
// three at the top of the first byte and, from the third on, eight into the second.
std::string LockWord(const FrontLockRequest& request, bool (*sets_bit)(int value)) {
  unsigned bits = 0;
  for (std::size_t area = 0; area < request.size(); ++area) {
    bits |= (sets_bit(request[area].action) | sets_bit(request[area].permanence) << 1) << 2 * area;
  }
  return ToHex(Bytes{static_cast<std::uint8_t>(bits << 5), static_cast<std::uint8_t>(bits >> 2)});
}

}  // namespace

Bytes BuildTildeFrame(std::string_view payload) {
  Bytes frame = {kOpen, static_cast<std::uint8_t>(payload.size() + 1)};
  Append(frame, AsBytes(payload));
  frame.push_back(XorOf(payload));
  frame.push_back(kClose);
  return frame;
}

namespace tilde_command {

std::string PowerLevel(std::uint8_t level) { return Format("lp %d", level); }

std::string ReadMemory(TagAddress address, std::size_t words) {
  return Format("`r %d %d %zu", address.bank, address.word, words);
}

std::string WriteMemory(TagAddress address, ByteView words) {
  return Format("`w %d %d ", address.bank, address.word) + ToHex(words);
}

std::string LockMemory(const FrontLockRequest& request, const Password& password) {
  return "`l " + LockWord(request, [](int value) { return value == kLock || value == kUnlock; }) +
         " " + LockWord(request, [](int value) { return value == kLock; }) + " " + ToHex(password);
}

std::string Kill(const Password& password) { return "`k " + ToHex(password); }

}  // namespace tilde_command

bool HoldsTildeAnswer(ByteView received) { return !AnswersIn(received).empty(); }

bool IsCommandRefused(ByteView received) { return Holds(received, kCommandRefused); }

bool IsSettingRefused(ByteView received) {
  return IsCommandRefused(received) || Holds(received, kSettingRefused);
}

bool IsWriteDone(ByteView received) {
  const auto answers = AnswersIn(received);
  return !answers.empty() && answers.front().starts_with(kWriteDone);
}

void ParseTildeStatus(ByteView received, TildeStatusBlock& status) {
  for (const std::string_view answer : AnswersIn(received)) {
    if (answer == kCommandRefused) return;

    // The last byte is a check value, even when it looks like a digit.
    if (answer.starts_with(kStatusMark))
      ParseStatusFields(answer.substr(1, answer.size() - 2), status);
  }
}

std::optional<Bytes> ParseTildeReadData(ByteView received) {
  for (const std::string_view answer : AnswersIn(received)) {
    if (answer.size() < 2 || answer[0] != kDataMark || XorOf(answer) != 0) continue;
    if (answer.size() % 2 != 0) break;
    return DecodeHex(answer.substr(1, answer.size() - 2));
  }
  return std::nullopt;
}

std::optional<Bytes> TildeTagReader::Take(std::uint8_t byte) {
  if (byte == kOpen) {
    in_frame_ = true;
    collected_.clear();
    return std::nullopt;
  }
  if (!in_frame_) return std::nullopt;
  if (collected_.empty() || collected_.size() <= collected_[0]) {
    collected_.push_back(byte);
    return std::nullopt;
  }

  in_frame_ = false;
  const std::string_view payload = AsText(collected_).substr(1);
  if (byte != kClose || !payload.starts_with(kDataMark)) return std::nullopt;
  const std::string_view digits = payload.substr(1);
  if (!digits.starts_with('3') && !digits.starts_with('4')) return std::nullopt;
  const std::size_t id_size = !gen2_ ? 8 : digits[0] == '3' ? 14 : 18;
  if (digits.size() < 2 * id_size) return std::nullopt;
  return DecodeHex(digits.substr(0, 2 * id_size));
}

}  // namespace ov410::readerfront
