// What the devices that answer in lines of ASCII have in common.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace ov410::platform {

inline constexpr std::uint8_t kStx = 0x02;
inline constexpr std::uint8_t kEtx = 0x03;
inline constexpr std::uint8_t kAck = 0x06;
inline constexpr std::uint8_t kLf = 0x0A;
inline constexpr std::uint8_t kCr = 0x0D;
inline constexpr std::uint8_t kNak = 0x15;

// A line being received, one character for each byte. One that outgrows its capacity has no text
// until it is cleared, so that neither its head nor its tail can pass for an answer.
template <std::size_t kCapacity>
class AnswerLine {
 public:
  void Append(std::uint8_t byte) {
    if (size_ < kCapacity) characters_[size_] = byte;
    if (!overlong()) ++size_;
  }

  void Clear() { size_ = 0; }

  // Gives the text and starts a new line.
  std::u16string Take() {
    std::u16string taken(text());
    Clear();
    return taken;
  }

  bool begun() const { return size_ > 0; }
  bool overlong() const { return size_ > kCapacity; }
  std::u16string_view text() const { return {characters_.data(), overlong() ? 0 : size_}; }

 private:
  std::array<char16_t, kCapacity> characters_{};
  std::size_t size_ = 0;
};

// Holds the texts that posted messages point to. Each gets a buffer of its own, which is used again
// only many texts later: a device may send the next before the application has seen the last.
template <std::size_t kLongest>
class PostedTexts {
 public:
  const char16_t* Keep(std::u16string_view text) {
    newest_ = (newest_ + 1) % kBufferCount;
    auto& buffer = buffers_[newest_];
    buffer[text.copy(buffer.data(), kLongest)] = 0;
    return buffer.data();
  }

  const char16_t* newest() const { return buffers_[newest_].data(); }

 private:
  static constexpr std::size_t kBufferCount = 16;

  std::array<std::array<char16_t, kLongest + 1>, kBufferCount> buffers_{};
  std::size_t newest_ = 0;
};

}  // namespace ov410::platform
