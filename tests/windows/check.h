// What the programs that run under Wine use to say what they found: each failed expectation is
// printed with its place, and the program's exit code counts them.
#pragma once

#include <cstdio>
#include <string>

namespace ov410::wine {

inline int failures = 0;

inline bool Expect(bool holds, const char* what, const char* file, int line) {
  if (!holds) {
    std::fprintf(stderr, "%s:%d: expected %s\n", file, line, what);
    ++failures;
  }
  return holds;
}

inline bool ExpectEqual(const std::string& actual, const std::string& expected, const char* what,
                        const char* file, int line) {
  if (actual == expected) return true;
  std::fprintf(stderr, "%s:%d: %s is \"%s\", expected \"%s\"\n", file, line, what, actual.c_str(),
               expected.c_str());
  ++failures;
  return false;
}

// The exit code: 0 if all held.
inline int Verdict(const char* check) {
  std::printf("%s: %s\n", check, failures ? "FAILED" : "passed");
  std::fflush(stdout);
  return failures ? 1 : 0;
}

}  // namespace ov410::wine

#define EXPECT(condition) ::ov410::wine::Expect((condition), #condition, __FILE__, __LINE__)
#define EXPECT_EQ(actual, expected)                                                               \
  ::ov410::wine::ExpectEqual(std::to_string(actual), std::to_string(expected), #actual, __FILE__, \
                             __LINE__)
#define EXPECT_TEXT(actual, expected) \
  ::ov410::wine::ExpectEqual((actual), (expected), #actual, __FILE__, __LINE__)
