#include "uhfmodule/reader_settings.h"

#include <algorithm>

#include "common/text.h"

namespace ov410::uhfmodule {
namespace {

constexpr int kLastMemoryBank = 4;

constexpr int kLeastAttenuation = -3;
constexpr int kMostAttenuation = 30;
constexpr int kPowerPerDecibel = 10;

constexpr std::uint32_t kQBits = 0xF;
constexpr std::uint32_t kQRegisterOtherBits = 0x40F0;

constexpr int kTargetA = 1;
constexpr int kTargetB = 2;
constexpr int kBothTargets = kTargetA | kTargetB;
constexpr std::uint32_t kTargetModeWithA = 3;
constexpr std::uint32_t kTargetModeWithoutA = 0;

constexpr std::uint32_t kFixedChannelMode = 0x100;
constexpr std::uint32_t kHoppingMode = 0;

}  // namespace

bool ReaderSettings::InitReader() {
  if (*ReadVersion() == TEXT('\0')) return false;

  // The registers without a name get the values that the module needs, and are never changed.
  const RegisterValue start_up[] = {
      {Register{0x103}, 0},
      {Register{0x201}, 0},
      {Register{0x700}, 1},
      {Register{0x701}, 0},
      {Register{0x702}, 1},
      {Register{0x704}, 0x10001},
      {Register::kPower, static_cast<std::uint32_t>(power_)},
      {Register{0x705}, 0},
      {Register{0x707}, 1},
      {Register{0xB12}, 0xFFFFF},
      {Register{0x911}, 0},
      {Register{0x800}, 7},
      {Register{0x801}, 1},
      {Register{0x802}, 1},
      {Register{0xA00}, 0},
      {Register{0xA01}, 15},
      {Register::kAccessPassword, 0},
      {Register::kKillPassword, 0},
      {Register::kWordPointer, 2},
      {Register::kWordCount, 1},
      {Register{0xB05}, static_cast<std::uint32_t>(-100)},
      {Register{0xB01}, 512},
  };
  for (const auto& [address, value] : start_up) link_.WriteRegister(address, value);
  SendOperatingSettings();
  return true;
}

void ReaderSettings::Restore() {
  link_.WriteRegister(Register::kPower, power_);
  SendOperatingSettings();
}

void ReaderSettings::SendOperatingSettings() {
  SetMemoryBank(memory_bank_);
  SetInventoryRegisters();
  SetPowerSave(true);
  SetTarget(targets_alternate_ ? target_ | kBothTargets : target_);
  SetChannels(channels_);
}

const WCHAR* ReaderSettings::ReadVersion() {
  version_[0] = TEXT('\0');
  if (const auto version = link_.ReadRegister(Register::kVersion)) {
    const std::string text =
        Format("KWAN-210 : v%u.%u.%u", *version >> 24, *version >> 12 & 0xFFF, *version & 0xFFF);
    CopyText(ToWide(text), version_.data(), version_.size());
  }
  return version_.data();
}

bool ReaderSettings::SetMemoryBank(int bank) {
  if (bank < 0 || bank > kLastMemoryBank) return false;
  memory_bank_ = bank;
  link_.WriteRegister(Register::kMemoryBank, bank);
  return true;
}

std::optional<int> ReaderSettings::ReadMemoryBank() {
  return link_.ReadRegister(Register::kMemoryBank);
}

void ReaderSettings::SetQ(int q) {
  q_ = q;
  link_.WriteRegister(Register::kQ, q_register());
}

std::optional<int> ReaderSettings::ReadQ() {
  const auto value = link_.ReadRegister(Register::kQ);
  return value ? std::optional<int>(*value & kQBits) : std::nullopt;
}

std::uint32_t ReaderSettings::q_register() const { return kQRegisterOtherBits | (q_ & kQBits); }

bool ReaderSettings::SetAttenuation(int attenuation) {
  if (attenuation < kLeastAttenuation || attenuation > kMostAttenuation) return false;
  power_ = kFullPower - kPowerPerDecibel * attenuation;
  return link_.WriteRegister(Register::kPower, power_);
}

std::optional<int> ReaderSettings::ReadAttenuation() {
  if (!link_.ReadRegister(Register::kPower)) return std::nullopt;
  return (kFullPower - power_) / kPowerPerDecibel;
}

void ReaderSettings::SetTarget(int bits) {
  targets_alternate_ = (bits & kBothTargets) == kBothTargets;
  target_ = targets_alternate_ ? bits & ~kTargetB : bits;
  link_.WriteRegister(Register::kTargetMode,
                      bits & kTargetA ? kTargetModeWithA : kTargetModeWithoutA);
  if (link_.StartCommand(Command::kApplyTargetMode)) link_.WaitCommandEnd();
  link_.WriteRegister(Register::kTarget, target_);
}

void ReaderSettings::AlternateTarget() {
  if (!targets_alternate_) return;
  if (target_ == kTargetA || target_ == kTargetB) target_ ^= kBothTargets;
  link_.WriteRegister(Register::kTarget, target_);
}

bool ReaderSettings::SetChannels(const ChannelPlan& plan) {
  if (plan.hops() && !(plan.step >= ChannelPlan::kSmallestStep)) return false;
  if (plan.mode != channels_.mode &&
      !link_.WriteRegister(Register::kChannelMode,
                           plan.hops() ? kHoppingMode : kFixedChannelMode)) {
    return false;
  }

  const auto write_slot = [this](const ChannelSlot& slot) {
    return link_.WriteRegisters({{Register::kSlotNumber, slot.number},
                                 {Register::kSlotEnable, slot.enabled},
                                 {Register::kSlotPll, slot.pll}});
  };
  const auto slots = SlotsFor(plan, GetTickCount());
  if (!slots || !std::ranges::all_of(*slots, write_slot)) return false;
  channels_ = plan;
  return true;
}

void ReaderSettings::SetPowerSave(bool on) {
  link_.WriteRegister(Register::kPowerSaveMode, on);
  link_.StartCommand(Command::kPowerManagement);
}

void ReaderSettings::SetInventoryRegisters() {
  const RegisterValue parameters[] = {{Register{0x901}, 0x5003},
                                      {Register{0x902}, 3},
                                      {Register::kQ, q_register()},
                                      {Register{0x904}, 0},
                                      {Register{0x905}, 1}};
  for (const auto& [address, value] : parameters) link_.WriteRegister(address, value);
}

}  // namespace ov410::uhfmodule
