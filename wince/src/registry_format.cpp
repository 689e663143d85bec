#include "wince/src/registry_format.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <optional>

namespace wince {
namespace {

// The characters that are escaped between quotes, and the letter that stands for each.
constexpr std::string_view kEscaped = "\"\\\n\r";
constexpr std::string_view kEscapeLetters = "\"\\nr";

constexpr std::size_t kLargestPaddedText = 1 << 16;

RegistryValue TextValue(std::u16string_view text, std::size_t size) {
  RegistryValue value{REG_SZ, std::vector<BYTE>(size)};
  std::copy_n(reinterpret_cast<const BYTE*>(text.data()), text.size() * sizeof(WCHAR),
              value.data.begin());
  return value;
}

// The Take functions remove what they recognise from the front of the line.

bool Take(std::string_view& line, std::string_view expected) {
  if (!line.starts_with(expected)) return false;
  line.remove_prefix(expected.size());
  return true;
}

template <typename Number>
std::optional<Number> TakeNumber(std::string_view& line, int base) {
  Number number{};
  const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), number, base);
  if (error != std::errc()) return std::nullopt;
  line.remove_prefix(end - line.data());
  return number;
}

std::optional<std::u16string> TakeQuoted(std::string_view& line) {
  if (!Take(line, "\"")) return std::nullopt;
  std::string text;
  while (!Take(line, "\"")) {
    const bool escaped = Take(line, "\\");
    if (line.empty()) return std::nullopt;
    const auto letter = kEscapeLetters.find(line.front());
    if (escaped && letter == std::string_view::npos) return std::nullopt;
    text += escaped ? kEscaped[letter] : line.front();
    line.remove_prefix(1);
  }
  return FromUtf8(text);
}

std::optional<RegistryValue> TakeText(std::string_view& line) {
  const auto text = TakeQuoted(line);
  if (!text) return std::nullopt;
  const std::size_t text_size = text->size() * sizeof(WCHAR);
  if (!Take(line, ",")) return TextValue(*text, text_size + sizeof(WCHAR));
  const auto size = TakeNumber<std::size_t>(line, 10);
  if (!size || *size < text_size || *size > kLargestPaddedText) return std::nullopt;
  return TextValue(*text, *size);
}

std::optional<RegistryValue> TakeDword(std::string_view& line) {
  const auto number = TakeNumber<DWORD>(line, 16);
  if (!number) return std::nullopt;
  const auto* bytes = reinterpret_cast<const BYTE*>(&*number);
  return RegistryValue{REG_DWORD, {bytes, bytes + sizeof(DWORD)}};
}

std::optional<RegistryValue> TakeBytes(std::string_view& line) {
  const auto type = TakeNumber<DWORD>(line, 16);
  if (!type || !Take(line, "):")) return std::nullopt;
  RegistryValue value{*type, {}};
  while (!line.empty() && (value.data.empty() || Take(line, ","))) {
    const auto byte = TakeNumber<BYTE>(line, 16);
    if (!byte) return std::nullopt;
    value.data.push_back(*byte);
  }
  return value;
}

bool ParseValueLine(std::string_view line, RegistryValues& values) {
  const auto name = TakeQuoted(line);
  if (!name || !Take(line, "=")) return false;
  const auto value = Take(line, "dword:") ? TakeDword(line)
                     : Take(line, "hex(") ? TakeBytes(line)
                                          : TakeText(line);
  if (!value || !line.empty()) return false;
  values[*name] = *value;
  return true;
}

std::string_view Trimmed(std::string_view line) {
  constexpr std::string_view kBlanks = " \t\r";
  line.remove_prefix(std::min(line.find_first_not_of(kBlanks), line.size()));
  return line.substr(0, line.find_last_not_of(kBlanks) + 1);
}

std::string Quoted(std::u16string_view text) {
  std::string quoted = "\"";
  for (const char character : ToUtf8(text)) {
    const auto escape = kEscaped.find(character);
    if (escape != std::string_view::npos) quoted += '\\';
    quoted += escape != std::string_view::npos ? kEscapeLetters[escape] : character;
  }
  return quoted + '"';
}

std::string Hex(DWORD number, int digits) {
  char text[9];
  std::snprintf(text, sizeof text, "%0*x", digits, number);
  return text;
}

// The text form of a value, if reading that back gives the very same bytes.
std::optional<std::string> AsText(const RegistryValue& value) {
  std::u16string text(value.data.size() / sizeof(WCHAR), u'\0');
  std::copy_n(value.data.begin(), text.size() * sizeof(WCHAR),
              reinterpret_cast<BYTE*>(text.data()));
  text.resize(std::min(text.find(u'\0'), text.size()));

  std::string form = Quoted(text);
  if (value.data.size() != (text.size() + 1) * sizeof(WCHAR)) {
    form += ',' + std::to_string(value.data.size());
  }
  std::string_view line = form;
  return TakeText(line) == value ? std::optional(form) : std::nullopt;
}

std::string FormatValue(const RegistryValue& value) {
  if (value.type == REG_DWORD && value.data.size() == sizeof(DWORD)) {
    DWORD number;
    std::memcpy(&number, value.data.data(), sizeof number);
    return "dword:" + Hex(number, 8);
  }
  if (const auto text = AsText(value)) return *text;

  std::string form = "hex(" + Hex(value.type, 1) + "):";
  for (const BYTE byte : value.data) form += Hex(byte, 2) + ',';
  if (!value.data.empty()) form.pop_back();
  return form;
}

}  // namespace

std::variant<RegistryKeys, DamagedLine> ParseRegistry(std::string_view text) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  Take(text, kByteOrderMark);

  RegistryKeys keys;
  RegistryValues* values = nullptr;
  for (int number = 1; !text.empty(); ++number) {
    const std::size_t length = std::min(text.find('\n'), text.size());
    const std::string_view line = Trimmed(text.substr(0, length));
    text.remove_prefix(std::min(length + 1, text.size()));

    if (line.empty() || line.starts_with(';')) continue;
    if (line.starts_with("[HKEY_") && line.ends_with(']')) {
      values = &keys[FromUtf8(line.substr(1, line.size() - 2))];
    } else if (!values || !ParseValueLine(line, *values)) {
      return DamagedLine{number};
    }
  }
  return keys;
}

std::string FormatRegistry(const RegistryKeys& keys) {
  std::string text = "; The terminal's registry. Comments are not kept when it is written.\n";
  for (const auto& [path, values] : keys) {
    text += "\n[" + ToUtf8(path) + "]\n";
    for (const auto& [name, value] : values) text += Quoted(name) + '=' + FormatValue(value) + '\n';
  }
  return text;
}

}  // namespace wince
