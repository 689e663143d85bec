#pragma once

#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <span>
#include <utility>

namespace wince {

// Owns a file descriptor of the host.
class Descriptor {
 public:
  explicit Descriptor(int number) : number_(number) {}
  Descriptor(Descriptor&& other) noexcept : number_(std::exchange(other.number_, -1)) {}
  ~Descriptor() {
    if (number_ >= 0) close(number_);
  }

  explicit operator bool() const { return number_ >= 0; }

  // Closes it now, and owns nothing from then on.
  void Reset() {
    if (number_ >= 0) close(std::exchange(number_, -1));
  }
  int get() const { return number_; }

  // Gives false, with errno set, unless all of the bytes were written.
  bool WriteAll(std::span<const std::byte> bytes) const {
    while (!bytes.empty()) {
      const ssize_t written = TEMP_FAILURE_RETRY(write(number_, bytes.data(), bytes.size()));
      if (written < 0) return false;
      bytes = bytes.subspan(written);
    }
    return true;
  }

 private:
  int number_;
};

}  // namespace wince
