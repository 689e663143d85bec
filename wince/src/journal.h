#pragma once

#include <cstddef>
#include <deque>
#include <iterator>
#include <mutex>
#include <utility>
#include <vector>

namespace wince {

// A record of what happened, for tests to read. It keeps only the latest entries, since in an
// application nobody ever reads it.
template <typename Entry>
class Journal {
 public:
  void Add(Entry entry) {
    const std::lock_guard lock(mutex_);
    if (entries_.size() == kCapacity) entries_.pop_front();
    entries_.push_back(std::move(entry));
  }

  std::vector<Entry> Take() {
    const std::lock_guard lock(mutex_);
    std::vector<Entry> taken(std::make_move_iterator(entries_.begin()),
                             std::make_move_iterator(entries_.end()));
    entries_.clear();
    return taken;
  }

 private:
  static constexpr std::size_t kCapacity = 16384;

  std::mutex mutex_;
  std::deque<Entry> entries_;
};

}  // namespace wince
