#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>

namespace ov410::platform {

// Holds what posted messages point to. Each gets a buffer of its own, which is used again only
// `kCount` messages later: a device may send the next before the application has seen the last.
template <typename Element, std::size_t kLongest, std::size_t kCount>
class PostedBuffers {
 public:
  // Gives a copy, cut to `kLongest` and followed by a zero, which the caller may change until the
  // buffer is used again.
  Element* Keep(std::span<const Element> content) {
    newest_ = (newest_ + 1) % kCount;
    Element* const buffer = buffers_[newest_].data();
    *std::copy_n(content.begin(), std::min(content.size(), kLongest), buffer) = 0;
    return buffer;
  }

  const Element* newest() const { return buffers_[newest_].data(); }

 private:
  std::array<std::array<Element, kLongest + 1>, kCount> buffers_{};
  std::size_t newest_ = 0;
};

template <std::size_t kLongest>
using PostedTexts = PostedBuffers<WCHAR, kLongest, 16>;

}  // namespace ov410::platform
