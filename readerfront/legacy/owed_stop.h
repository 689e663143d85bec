#pragma once

#include <atomic>

namespace ov410::readerfront {

// The stop that a tag reading owes the legacy reader as it ends, and who sends it.
//
// Exactly one party sends it: the one that takes it here.
// - The reading's thread, as its body returns.
// - A caller whose command must come after a stopped reading, but who cannot wait for its thread
//   because it is inside one of that thread's reports.
// - Closing. It writes the stop byte for a reading that had been stopped, and takes the stop of one
//   that still runs without sending it: that reading is cut off by the closed port.
//
// Readings are numbered, so that a thread that ends late cannot take the stop of the next one.
class OwedStop {
 public:
  // A reading begins: gives its number. From now on a tag reading is owed its stop.
  unsigned BeginReading(bool tag_reading) {
    const unsigned number = ++readings_begun_;
    if (tag_reading) owed_to_ = number;
    return number;
  }

  // True, once, for the party that is to send the stop of reading `number`.
  bool TakeFor(unsigned number) { return owed_to_.compare_exchange_strong(number, 0); }

  // True, once, for the party that is to send a stop owed to any reading.
  bool TakeAny() { return owed_to_.exchange(0) != 0; }

 private:
  std::atomic<unsigned> readings_begun_ = 0;
  std::atomic<unsigned> owed_to_ = 0;  // The number of the reading that is owed its stop, or 0.
};

}  // namespace ov410::readerfront
