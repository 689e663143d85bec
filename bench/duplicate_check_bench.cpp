// The reader front's duplicate check must stay quick, and not slow down much, as a reading meets
// more tags. It is held against the standard library's hash set doing the same work in the same
// run, and both are used as the tag reporter uses its list: checks of tags seen before, and new
// tags added one by one.
//
// The kit and its peer take turns, round after round, and each keeps its best round: the one least
// disturbed by other work on the machine. The harness's own cost, measured with a list that does
// nothing, is taken from every figure, and the figures are printed and bounded net of it.
//
// A check of a tag seen before may grow at most 2.6 times from 1,000 tags to 100,000. With 1,000
// the list's 2,048 slots (32 KB) lie in the first-level cache, and a check is a handful of
// instructions, some 2 ns. 100,000 IDs of 14 bytes are 1.4 MB even without a slot around them,
// more than the second-level cache of 1 MB, so at 100,000 every check reads from the third level,
// which alone adds as much again and a little more: the growth is 2.2 to 2.4, and no list of
// these tags can bring it under 2. The bound is what it is, with room for a loaded machine.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "common/lock.h"
#include "readerfront/tag_id_list.h"

namespace {

using ov410::ByteView;
using ov410::readerfront::TagIdList;

constexpr std::uint32_t kFewTags = 1'000;
constexpr std::uint32_t kManyTags = 100'000;
constexpr double kLargestNewGrowth = 2;
constexpr double kLargestSeenGrowth = 2.6;
constexpr double kLargestShareOfPeer = 0.5;
constexpr int kRounds = 40;
constexpr std::uint32_t kChecksPerSample = 200'000;

// The same check over a std::unordered_set of strings.
class PeerIdList {
 public:
  bool SeenOrAdd(ByteView id) {
    const std::string_view key(reinterpret_cast<const char*>(id.data()), id.size());
    if (ids_.contains(key)) return true;
    if (id.size() <= 64) ids_.emplace(key);
    return false;
  }

 private:
  struct Hash : std::hash<std::string_view> {
    using is_transparent = void;
  };
  std::unordered_set<std::string, Hash, std::equal_to<>> ids_;
};

// No check at all, for the cost of what lies around one.
class NoIdList {
 public:
  bool SeenOrAdd(ByteView id) {
    benchmark::DoNotOptimize(id.data());
    return false;
  }
};

// This thread's own time, which other work on the machine does not add to.
double CpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return now.tv_sec + now.tv_nsec / 1e9;
}

// The IDs of one batch with serial numbers: the PC word and EPC of a Gen2 tag, 14 bytes.
//
// Each check is made as the tag reporter makes it: on an ID that was decoded from a frame before,
// and so lies in memory, and under the reporter's lock, so that one check ends before the next
// begins. The IDs are decoded a few checks ahead of their own, into a ring of buffers: bytes
// written just before the check would hold up any read of them that is wider than the writes,
// which the reporter never meets.
template <typename List>
class Checks {
 public:
  // The time of one check of a tag seen before, with so many tags in the list.
  double SeenBefore(std::uint32_t count) {
    List list;
    for (std::uint32_t serial = 0; serial < count; ++serial) {
      Decode(ring_[0], serial);
      Check(list, ring_[0]);
    }
    // In an order that is not the one in which they were seen.
    constexpr std::uint32_t kStride = 7919;
    const std::uint32_t step = kStride % count;
    std::uint32_t serial = 0;
    const auto next_serial = [&] {
      serial += step;
      if (serial >= count) serial -= count;
      return serial;
    };
    return Timed(kChecksPerSample, list, next_serial);
  }

  // The time of one check that adds a new tag, in lists that grow from empty to so many tags.
  double New(std::uint32_t count) {
    double seconds = 0;
    std::uint32_t serial = 0;
    for (std::uint32_t made = 0; made < kChecksPerSample; made += count) {
      List list;
      seconds += Timed(count, list, [&serial] { return serial++; }) * count;
    }
    return seconds / (kChecksPerSample / count * count);
  }

 private:
  static constexpr std::uint32_t kRing = 64;
  static constexpr std::uint32_t kAhead = kRing / 2;
  using Id = std::array<std::uint8_t, 14>;

  static void Decode(Id& id, std::uint32_t serial) {
    for (std::size_t i = id.size(); i-- > id.size() - sizeof serial; serial >>= 8) id[i] = serial;
  }

  bool Check(List& list, const Id& id) {
    const ov410::Lock lock(section_);
    return list.SeenOrAdd(id);
  }

  double Timed(std::uint32_t checks, List& list, auto next_serial) {
    for (std::uint32_t i = 0; i < kAhead; ++i) Decode(ring_[i], next_serial());
    const double start = CpuSeconds();
    for (std::uint32_t at = 0; at < checks; ++at) {
      Decode(ring_[(at + kAhead) % kRing], next_serial());
      benchmark::DoNotOptimize(Check(list, ring_[at % kRing]));
    }
    return (CpuSeconds() - start) / checks;
  }

  std::array<Id, kRing> ring_ = MakeRing();
  ov410::CriticalSection section_;

  static std::array<Id, kRing> MakeRing() {
    std::array<Id, kRing> ring;
    ring.fill({0x30, 0x00, 0x30, 0x34, 0x02, 0x42, 0x0C, 0x41});
    return ring;
  }
};

struct Best {
  double few_seen = std::numeric_limits<double>::infinity();
  double many_seen = std::numeric_limits<double>::infinity();
  double few_new = std::numeric_limits<double>::infinity();
  double many_new = std::numeric_limits<double>::infinity();
};

template <typename List>
void Round(Best& best) {
  Checks<List> checks;
  best.few_seen = std::min(best.few_seen, checks.SeenBefore(kFewTags));
  best.many_seen = std::min(best.many_seen, checks.SeenBefore(kManyTags));
  best.few_new = std::min(best.few_new, checks.New(kFewTags));
  best.many_new = std::min(best.many_new, checks.New(kManyTags));
}

bool within_bounds = true;

void DuplicateCheck(benchmark::State& state) {
  Best kit;
  Best peer;
  Best harness;
  int round = 0;
  for ([[maybe_unused]] auto _ : state) {
    if (round++ % 2 == 0) {
      Round<TagIdList>(kit), Round<PeerIdList>(peer);
    } else {
      Round<PeerIdList>(peer), Round<TagIdList>(kit);
    }
    Round<NoIdList>(harness);
  }

  // What the checks themselves take, without the harness's work around each.
  const auto net = [&harness](const Best& best) {
    return Best{.few_seen = best.few_seen - harness.few_seen,
                .many_seen = best.many_seen - harness.many_seen,
                .few_new = best.few_new - harness.few_new,
                .many_new = best.many_new - harness.many_new};
  };
  const Best net_kit = net(kit);
  const Best net_peer = net(peer);
  const double seen_growth = net_kit.many_seen / net_kit.few_seen;
  const double new_growth = net_kit.many_new / net_kit.few_new;
  const double seen_share = net_kit.many_seen / net_peer.many_seen;
  const double new_share = net_kit.many_new / net_peer.many_new;
  const auto ns = [](double seconds) { return 1e9 * seconds; };
  std::printf(
      "Duplicate check, net of the harness (the ring of IDs and the lock, %.1f ns a check):\n"
      "  seen before, %.2f ns with %u tags, %.2f ns with %u, %.2f times (at most %.1f); "
      "std::unordered_set %.2f and %.2f ns, so a share of %.2f (at most %.2f).\n"
      "  New tags: %.2f ns in lists of up to %u, %.2f ns up to %u, %.2f times (at most %.1f); "
      "std::unordered_set %.2f and %.2f ns, so a share of %.2f (at most %.2f).\n",
      ns(harness.many_seen), ns(net_kit.few_seen), kFewTags, ns(net_kit.many_seen), kManyTags,
      seen_growth, kLargestSeenGrowth, ns(net_peer.few_seen), ns(net_peer.many_seen), seen_share,
      kLargestShareOfPeer, ns(net_kit.few_new), kFewTags, ns(net_kit.many_new), kManyTags,
      new_growth, kLargestNewGrowth, ns(net_peer.few_new), ns(net_peer.many_new), new_share,
      kLargestShareOfPeer);
  state.counters["seen_growth"] = seen_growth;
  state.counters["seen_share"] = seen_share;
  state.counters["new_growth"] = new_growth;
  state.counters["new_share"] = new_share;
  state.counters["harness_ns"] = ns(harness.many_seen);
  if (!(seen_growth <= kLargestSeenGrowth && new_growth <= kLargestNewGrowth &&
        seen_share <= kLargestShareOfPeer && new_share <= kLargestShareOfPeer)) {
    state.SetLabel("OUT OF BOUNDS");
    within_bounds = false;
  }
}
BENCHMARK(DuplicateCheck)->Iterations(kRounds)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return within_bounds ? EXIT_SUCCESS : EXIT_FAILURE;
}
