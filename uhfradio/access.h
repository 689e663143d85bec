// The operations that address one tag.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>

#include "common/stopwatch.h"
#include "uhfradio/arguments.h"
#include "uhfradio/operation.h"

namespace ov410::uhfradio {

class Access : public Operation {
 protected:
  bool PrepareNextRound() override;
  void ReportEnd() override;
};

// An access that is one host function with one record.
template <typename Record>
class Command final : public Access {
 public:
  using Function = RfidStatus(RfidHandle, const Record*, std::uint32_t select);

  Command(Function* function, const Record& record, Words words)
      : function_(function), record_(record), words_(std::move(words)) {}

 private:
  RfidStatus CallHost() override {
    record_.length = sizeof(Record);
    record_.common = CommonParameters(1);
    if constexpr (requires { record_.words; }) {
      if (!words_.empty()) {
        record_.words = words_.data();
        record_.word_count = words_.size();
      }
    }
    return function_(context().radio, &record_, context().options.selecting);
  }

  Function* const function_;
  Record record_;
  const Words words_;
};

// `record` has the command's own fields. Any `words` are kept, and entered into it with their
// count.
template <typename Record>
std::shared_ptr<Access> MakeCommand(RfidStatus (*function)(RfidHandle, const Record*,
                                                           std::uint32_t),
                                    const std::type_identity_t<Record>& record, Words words = {}) {
  return std::make_shared<Command<Record>>(function, record, std::move(words));
}

// A write, in as many chunks as the radio needs. The later ones go to the tag that took the first.
class ChunkedWrite final : public Access {
 public:
  // The words must not run past the offset 0xFFFF.
  ChunkedWrite(std::uint32_t bank, std::uint16_t offset, Words words, std::uint32_t password)
      : bank_(bank), offset_(offset), words_(std::move(words)), password_(password) {}

 private:
  RfidStatus CallHost() override;
  bool PrepareNextRound() override;
  bool IsAtLastStep() const override { return written_ + ChunkSize() == words_.size(); }

  std::size_t ChunkSize() const;
  bool SelectTagOfThisRound();

  const std::uint32_t bank_;
  const std::uint16_t offset_;
  const Words words_;
  const std::uint32_t password_;
  std::size_t written_ = 0;
  Stopwatch chunk_time_;
};

}  // namespace ov410::uhfradio
