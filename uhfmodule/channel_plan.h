// The channels on which the module transmits, and how they go into its table of slots.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace ov410::uhfmodule {

struct ChannelPlan {
  static constexpr double kSmallestStep = 0.05;

  bool hops() const { return mode != 0; }

  // In MHz.
  double start = 910.6;
  double end = 913.4;
  double step = 0.2;

  int mode = 1;
};

struct ChannelSlot {
  std::uint32_t number;
  bool enabled;
  std::uint32_t pll;
};

// The slots to write, in that order. A fixed channel takes slot 0 alone. Hopping channels are dealt
// at random to the first slots, and the others are switched off. Nothing if the plan has too many
// channels or a frequency that a slot cannot hold.
std::optional<std::vector<ChannelSlot>> SlotsFor(const ChannelPlan& plan, std::uint32_t seed);

}  // namespace ov410::uhfmodule
