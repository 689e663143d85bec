// Byte strings and the numbers in them.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace ov410 {

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

inline ByteView AsBytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

inline std::string_view AsText(ByteView bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

inline void Append(Bytes& bytes, ByteView more) {
  for (const std::uint8_t byte : more) bytes.push_back(byte);
}

// The readers leave it to the caller to make sure that the number lies within `bytes`.

template <std::unsigned_integral Number>
constexpr Number ReadLittleEndian(ByteView bytes, std::size_t offset) {
  Number number = 0;
  for (std::size_t i = sizeof(Number); i-- > 0;) number = number << 8 | bytes[offset + i];
  return number;
}

template <std::unsigned_integral Number>
constexpr Number ReadBigEndian(ByteView bytes, std::size_t offset) {
  Number number = 0;
  for (std::size_t i = 0; i < sizeof(Number); ++i) number = number << 8 | bytes[offset + i];
  return number;
}

template <std::unsigned_integral Number>
void AppendLittleEndian(Bytes& bytes, Number number) {
  for (std::size_t i = 0; i < sizeof(Number); ++i) bytes.push_back(number >> 8 * i);
}

template <std::unsigned_integral Number>
void AppendBigEndian(Bytes& bytes, Number number) {
  for (std::size_t i = sizeof(Number); i-- > 0;) bytes.push_back(number >> 8 * i);
}

}  // namespace ov410
