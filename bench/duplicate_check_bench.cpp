// The reader front's duplicate check must stay quick, and not slow down much, as a reading meets
// more tags. It is held against the standard library's hash set doing the same work in the same
// run, and both are used as the tag reporter uses its list.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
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
constexpr double kLargestGrowth = 6;
constexpr double kLargestShareOfPeer = 0.5;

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

// Checks the IDs of tags that have all been seen, in an order that is not the one in which they
// were: the PC word and EPC of a Gen2 tag, 14 bytes, of one batch with serial numbers.
//
// Each check is made as the tag reporter makes it: on an ID that was decoded from a frame before,
// and so lies in memory, and under the reporter's lock, so that one check ends before the next
// begins. Both lists get the same IDs in the same order, and the same work around each check.
template <typename List>
void DuplicateCheck(benchmark::State& state) {
  constexpr std::uint32_t kStride = 7919;
  // The IDs are decoded a few checks ahead of their own, into a ring of buffers. Bytes written just
  // before the check would hold up any read of them that is wider than the writes, which the
  // reporter never meets.
  constexpr std::uint32_t kRing = 64;
  constexpr std::uint32_t kAhead = kRing / 2;
  using Id = std::array<std::uint8_t, 14>;
  const auto count = static_cast<std::uint32_t>(state.range(0));
  std::array<Id, kRing> ring;
  ring.fill({0x30, 0x00, 0x30, 0x34, 0x02, 0x42, 0x0C, 0x41});
  const auto decode = [](Id& id, std::uint32_t serial) {
    for (std::size_t i = id.size(); i-- > id.size() - sizeof serial; serial >>= 8) id[i] = serial;
  };
  ov410::CriticalSection section;
  List list;
  const auto check = [&](const Id& id) {
    const ov410::Lock lock(section);
    return list.SeenOrAdd(id);
  };
  for (std::uint32_t serial = 0; serial < count; ++serial) {
    decode(ring[0], serial);
    check(ring[0]);
  }

  const std::uint32_t step = kStride % count;
  std::uint32_t serial = 0;
  const auto next_serial = [&] {
    serial += step;
    if (serial >= count) serial -= count;
    return serial;
  };
  for (std::uint32_t i = 0; i < kAhead; ++i) decode(ring[i], next_serial());
  std::uint32_t at = 0;
  for ([[maybe_unused]] auto iteration : state) {
    decode(ring[(at + kAhead) % kRing], next_serial());
    benchmark::DoNotOptimize(check(ring[at % kRing]));
    ++at;
  }
}
BENCHMARK(DuplicateCheck<TagIdList>)->Arg(kFewTags)->Arg(kManyTags)->MinTime(0.2)->Repetitions(3);
BENCHMARK(DuplicateCheck<PeerIdList>)->Arg(kFewTags)->Arg(kManyTags)->MinTime(0.2)->Repetitions(3);

// Keeps the best time of each case, which is the one least disturbed by other programs.
struct BestTimes : benchmark::ConsoleReporter {
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration) continue;
      double& best = times.try_emplace(run.benchmark_name(), 1e30).first->second;
      best = std::min(best, run.GetAdjustedCPUTime());
    }
    ConsoleReporter::ReportRuns(runs);
  }

  double Of(const std::string& list, std::uint32_t tags) const {
    return times.at("DuplicateCheck<" + list + ">/" + std::to_string(tags) +
                    "/min_time:0.200/repeats:3");
  }

  std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  BestTimes best;
  benchmark::RunSpecifiedBenchmarks(&best);
  const double growth = best.Of("TagIdList", kManyTags) / best.Of("TagIdList", kFewTags);
  const double share = best.Of("TagIdList", kManyTags) / best.Of("PeerIdList", kManyTags);
  std::printf(
      "With %u tags seen a check costs %.2f times what it does with %u (at most %.0f),\n"
      "and %.2f of what a std::unordered_set takes (at most %.2f).\n",
      kManyTags, growth, kFewTags, kLargestGrowth, share, kLargestShareOfPeer);
  return growth <= kLargestGrowth && share <= kLargestShareOfPeer ? EXIT_SUCCESS : EXIT_FAILURE;
}
