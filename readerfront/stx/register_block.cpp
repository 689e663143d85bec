#include "readerfront/stx/register_block.h"

#include <algorithm>
#include <cstddef>

#include "common/text.h"

namespace ov410::readerfront {
namespace {

// Slots count from 0.
constexpr std::size_t kTalkModeSlot = 1;
constexpr std::size_t kBandStartSlot = 5;
constexpr std::size_t kBandEndSlot = 6;
constexpr std::size_t kFirstAntennaSlot = 16;

constexpr std::uint8_t kAttenuatorRegister = 3;
constexpr std::uint8_t kBandStartRegister = 6;
constexpr std::uint8_t kBandEndRegister = 7;
constexpr std::uint8_t kAntennas1To4Register = 17;
constexpr std::uint8_t kAntennas5To8Register = 31;

// A register whose low byte is shown as a number.
struct NumberText {
  std::uint8_t number;
  std::size_t slot;
  const char* before;
  const char* after = "";
};

constexpr NumberText kNumberTexts[] = {
    {kAttenuatorRegister, 2, "RF Attenuator:"},
    {5, 4, "Ant Port:"},
    {12, 11, "Search Time:"},
    {13, 12, "Search End:"},
    {14, 13, "Search Port:"},
    {15, 14, "Talk Setup:"},
    {16, 15, "Max Antenna:"},
    {23, 22, "LBT Level:", " dBm"},
    {29, 24, "Gen2 Slot Set:"},
    {42, 27, ""},
    {45, 27, ""},
    {51, 29, "LBT Average:"},
    {52, 30, "Anti-Collision Alg Type:"},
};

// One value of a register whose low byte is a choice.
struct ChoiceText {
  std::uint8_t number;
  std::size_t slot;
  std::uint8_t value;
  const char* text;
};

constexpr ChoiceText kChoiceTexts[] = {
    {0, 0, 0, "Mode:New Fomat"},
    {0, 0, 255, "Mode:Old Fomat"},
    {1, kTalkModeSlot, 0, "Talk Mode:FIX"},
    {1, kTalkModeSlot, 1, "Talk Mode:FHSS"},
    {1, kTalkModeSlot, 2, "Talk Mode:LBT"},
    {4, 3, 0, "RF Power:OFF"},
    {4, 3, 0x55, "RF Power:ON"},
    {18, 20, 0, "One Tag"},
    {18, 20, 1, "Anti-collision"},
    {20, 21, 0, "Command Mode"},
    {20, 21, 1, "Notify Mode"},
    {28, 23, 0, "Gen2 Data Rate:0 kbps"},
    {28, 23, 1, "Gen2 Data Rate:80 kbps"},
    {28, 23, 2, "Gen2 Data Rate:160 kbps"},
    {28, 23, 3, "Gen2 Data Rate:320 kbps"},
    {28, 23, 4, "Gen2 Data Rate:reserved"},
    {30, 25, 0, "Miller Select:FM0"},
    {30, 25, 1, "Miller Select:M2"},
    {30, 25, 2, "Miller Select:M4"},
    {42, 26, 0, "Gen2 Mem Access:Reserved"},
    {42, 26, 1, "Gen2 Mem Access:Epc Block"},
    {42, 26, 2, "Gen2 Mem Access:TID"},
    {42, 26, 3, "Gen2 Mem Access:User Block"},
    {48, 28, 0, "TYPE1"},
    {48, 28, 1, "TYPE2"},
    {48, 28, 2, "TYPE3"},
    {48, 28, 3, "TYPE4"},
    {48, 28, 4, "TAGSEL"},
    {80, 31, 0, "Channel Type:Limit Hopping"},
    {80, 31, 1, "Channel Type:Masking Hopping"},
};

// The high byte counts MHz from 800, and the low one tenths.
std::string FrequencyText(const char* edge, std::uint8_t high, std::uint8_t low) {
  return Format("Fre.%s:%d.%2dMhz", edge, 800 + high, 10 * low);
}

std::string AntennaPairText(int pair, std::uint8_t digits) {
  return Format("Ant %d=%d, Ant %d=%d", 2 * pair + 1, digits >> 4, 2 * pair + 2, digits & 0xF);
}

}  // namespace

void RegisterBlock::Update(ByteView dump) {
  const auto at = [&](std::size_t index) -> std::uint8_t {
    return index < dump.size() ? dump[index] : 0;
  };
  for (std::size_t i = 1; i < dump.size(); i += 3) Apply(at(i), at(i + 1), at(i + 2));
}

void RegisterBlock::Apply(std::uint8_t number, std::uint8_t high, std::uint8_t low) {
  for (const NumberText& text : kNumberTexts) {
    if (text.number == number) slots_[text.slot] = text.before + std::to_string(low) + text.after;
  }
  for (const ChoiceText& choice : kChoiceTexts) {
    if (choice.number == number && choice.value == low) slots_[choice.slot] = choice.text;
  }
  if (number == kAttenuatorRegister) power_level_ = low;
  if (number == kBandStartRegister) slots_[kBandStartSlot] = FrequencyText("Start", high, low);
  if (number == kBandEndRegister) slots_[kBandEndSlot] = FrequencyText("End", high, low);
  if (number == kAntennas1To4Register || number == kAntennas5To8Register) {
    const int pair = number == kAntennas1To4Register ? 0 : 2;
    slots_[kFirstAntennaSlot + pair] = AntennaPairText(pair, high);
    slots_[kFirstAntennaSlot + pair + 1] = AntennaPairText(pair + 1, low);
  }
}

void RegisterBlock::CopyTo(Texts& texts) const {
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    std::ranges::fill(texts[i], '\0');
    CopyText(slots_[i], texts[i], sizeof texts[i]);
  }
}

std::string RegisterBlock::BandText() const {
  return slots_[kBandStartSlot] + "~" + slots_[kBandEndSlot] + "(" + slots_[kTalkModeSlot] + ")";
}

}  // namespace ov410::readerfront
