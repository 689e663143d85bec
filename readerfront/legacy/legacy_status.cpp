#include "readerfront/legacy/legacy_status.h"

#include <cstddef>
#include <iterator>

namespace ov410::readerfront {
namespace {

// Where the fields lie in the status reply.
constexpr std::size_t kStateByte = 0;
constexpr std::size_t kStateFlagsByte = 1;
constexpr std::size_t kRegionByte = 2;
constexpr std::size_t kSettingBytes[] = {5, 6, 9, 10, 11, 12, 13, 14, 17, 18};
constexpr std::size_t kPowerByte = 15;
constexpr std::size_t kWritePowerByte = 16;
constexpr std::size_t kOptionFlagsByte = 19;

constexpr int kStateBits[] = {6, 5, 4};
constexpr int kOptionBits[] = {7, 5, 4, 0};

// Null for a code that has no name.
const char* RegionNameByCode(std::uint8_t code) {
  constexpr const char* kNames[] = {
      "902~928 US1",
      "902~928 US2",  //
      "922~928 Taiwan",
      "923~925 Singapore",
      "910~914 Korea",
      "917 China (Experimental)",
      nullptr,
      nullptr,
      "918~926 Australia",
      "920~925 Hong Kong",
  };
  return code < std::size(kNames) ? kNames[code] : nullptr;
}

template <std::size_t Count>
void SplitBits(std::uint8_t byte, const int (&bits)[Count], int (&flags)[Count]) {
  for (std::size_t i = 0; i < Count; ++i) flags[i] = byte >> bits[i] & 1;
}

}  // namespace

void ParseLegacyStatus(ByteView status, PowerScale scale, ReaderStatusRecord& record) {
  const auto holds = [&](std::size_t index) { return index < status.size(); };

  if (holds(kStateByte) && status[kStateByte] <= 1) record.state = status[kStateByte];
  if (holds(kStateFlagsByte)) SplitBits(status[kStateFlagsByte], kStateBits, record.state_flags);
  if (holds(kRegionByte)) {
    if (const char* name = RegionNameByCode(status[kRegionByte])) record.region = name;
  }
  if (holds(3)) record.status_byte_3 = status[3];
  if (holds(4)) record.status_byte_4 = status[4];
  for (std::size_t i = 0; i < std::size(kSettingBytes); ++i) {
    if (holds(kSettingBytes[i])) record.settings[i] = status[kSettingBytes[i]];
  }
  if (holds(kPowerByte)) record.power_level = ConvertPowerLevel(status[kPowerByte], scale);
  if (holds(kWritePowerByte)) {
    record.write_power_level = ConvertPowerLevel(status[kWritePowerByte], scale);
  }
  if (holds(kOptionFlagsByte)) {
    SplitBits(status[kOptionFlagsByte], kOptionBits, record.option_flags);
  }
}

}  // namespace ov410::readerfront
