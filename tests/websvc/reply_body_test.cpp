// An inflated reply is converted over itself in pieces, which must give the text that a conversion
// of the whole from a buffer of its own gives, wherever the pieces could be cut.

#include "websvc/reply_body.h"

#include <random>
#include <string>

namespace ov410::test {
namespace {

using websvc::AnsiToWide;

std::u16string Whole(const std::string& bytes) {
  std::u16string text(bytes.size(), u'\0');
  text.resize(MultiByteToWideChar(CP_ACP, 0, bytes.data(), bytes.size(), text.data(), text.size()));
  return text;
}

// `unit` over and over, with each `every`-th unit replaced by `between`, up to `size` bytes.
std::string Repeated(std::string_view unit, std::size_t size, std::string_view between = {},
                     std::size_t every = 0) {
  std::string bytes;
  for (std::size_t n = 1; bytes.size() < size; ++n) {
    bytes += every != 0 && n % every == 0 ? between : unit;
  }
  return bytes;
}

std::string Random(std::size_t size, unsigned seed, int lowest) {
  std::minstd_rand random(seed);
  std::string bytes(size, '\0');
  for (char& byte : bytes) byte = static_cast<char>(lowest + random() % (256 - lowest));
  return bytes;
}

TEST(InflatedReply, ConvertsInPiecesAsAWhole) {
  constexpr std::size_t kLarge = 300'000;  // Several pieces, and more than the room ahead.
  const struct {
    const char* name;
    std::string bytes;
  } kCases[] = {
      {"ASCII", Repeated("a", kLarge)},
      {"Korean", Repeated("\xB0\xA1", kLarge)},  // No place to cut, and a text that fits.
      {"Korean with a rare space", Repeated("\xB0\xA1", kLarge, "  ", 5000)},
      {"Korean with ASCII trails", Repeated("\x81\x41", kLarge, "aa", 3000)},
      {"lone high bytes", Repeated("\x80", kLarge)},  // No place to cut, and too much text.
      {"bad pairs before a cut", Repeated("\xB0\xA1", kLarge, "\x81 a", 777)},
      {"random bytes", Random(kLarge, 1, 0)},
      {"random high bytes", Random(kLarge, 2, 0x7F)},
  };
  for (const auto& [name, bytes] : kCases) {
    EXPECT_EQ(AnsiToWide(bytes), Whole(bytes)) << name;
  }
  EXPECT_EQ(AnsiToWide(""), u"");
}

}  // namespace
}  // namespace ov410::test
