#pragma once

#include <ov410/rfgate.h>

#include <array>
#include <cstdint>
#include <string>
#include <type_traits>

#include "common/bytes.h"

namespace ov410::readerfront {

// The settings of an "M" module as texts. One that a dump does not mention keeps its last text.
class RegisterBlock {
 public:
  using Texts = decltype(ReaderStatusRecord::registers);

  // Takes in the data of a reply to "HR".
  void Update(ByteView dump);

  void CopyTo(Texts& texts) const;
  int power_level() const { return power_level_; }

  // The band and how it is used: "Fre.Start:910.40Mhz~Fre.End:913.60Mhz(Talk Mode:FHSS)".
  std::string BandText() const;

 private:
  void Apply(std::uint8_t number, std::uint8_t high, std::uint8_t low);

  std::array<std::string, std::extent_v<Texts>> slots_;
  int power_level_ = 0;
};

}  // namespace ov410::readerfront
