#include "uhfmodule/channel_plan.h"

#include <algorithm>
#include <numeric>
#include <random>

namespace ov410::uhfmodule {
namespace {

constexpr std::uint32_t kSlotCount = 50;

// The high half is fixed; the low half is the frequency in steps of 100 kHz, rounded down.
std::optional<std::uint32_t> PllValue(double megahertz) {
  constexpr std::uint32_t kHighHalf = 60 << 16;
  const double steps = megahertz * 10;
  if (!(steps >= 0 && steps < 0x10000)) return std::nullopt;
  return kHighHalf | static_cast<std::uint32_t>(steps);
}

std::optional<std::uint32_t> ChannelCount(const ChannelPlan& plan) {
  constexpr double kRoundingAllowance = 0.1;
  const double width = plan.end - plan.start;
  if (!plan.hops() || width <= 0) return 1;
  const double count = width / plan.step + (1 + kRoundingAllowance);
  if (!(count >= 1 && count < kSlotCount + 1)) return std::nullopt;
  return static_cast<std::uint32_t>(count);
}

}  // namespace

std::optional<std::vector<ChannelSlot>> SlotsFor(const ChannelPlan& plan, std::uint32_t seed) {
  const auto count = ChannelCount(plan);
  if (!count) return std::nullopt;

  std::vector<std::uint32_t> numbers(*count);
  std::iota(numbers.begin(), numbers.end(), 0);
  std::shuffle(numbers.begin(), numbers.end(), std::mt19937(seed));

  std::vector<ChannelSlot> slots;
  double frequency = plan.start;
  for (const std::uint32_t number : numbers) {
    const auto pll = PllValue(frequency);
    if (!pll) return std::nullopt;
    slots.push_back({number, true, *pll});
    frequency += plan.step;
  }
  if (plan.hops()) {
    for (auto number = *count; number < kSlotCount; ++number) slots.push_back({number, false, 0});
  }
  return slots;
}

}  // namespace ov410::uhfmodule
