// The reader front's duplicate check must not slow down much as a reading meets more tags.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

#include "readerfront/tag_reporter.h"

namespace {

using ov410::Bytes;
using namespace ov410::readerfront;

constexpr std::uint32_t kFewTags = 1'000;
constexpr std::uint32_t kManyTags = 100'000;
constexpr double kLargestRatio = 4;

// Reports tags that have all been seen, in an order that is not the one in which they were.
void DuplicateCheck(benchmark::State& state) {
  constexpr std::uint32_t kStride = 7919;
  const auto count = static_cast<std::uint32_t>(state.range(0));
  TagReporter reporter(SlotLayout::kCounted);
  reporter.SetDuplicationCheck(1);
  Bytes id = {0x30, 0x00, 0x30, 0x34, 0x02, 0x42, 0x0C, 0x41, 0, 0, 0, 0, 0, 0};
  const auto report = [&](std::uint32_t serial) {
    id.resize(id.size() - sizeof serial);
    ov410::AppendBigEndian(id, serial);
    reporter.Report(id);
  };
  for (std::uint32_t serial = 0; serial < count; ++serial) report(serial);

  std::uint32_t serial = 0;
  for ([[maybe_unused]] auto iteration : state) report(serial = (serial + kStride) % count);
}
BENCHMARK(DuplicateCheck)->Arg(kFewTags)->Arg(kManyTags)->MinTime(0.2)->Repetitions(3);

// Keeps the best time of each case, which is the one least disturbed by other programs.
struct BestTimes : benchmark::ConsoleReporter {
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration) continue;
      double& best = times.try_emplace(run.per_family_instance_index, 1e30).first->second;
      best = std::min(best, run.GetAdjustedCPUTime());
    }
    ConsoleReporter::ReportRuns(runs);
  }

  std::map<std::int64_t, double> times;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  BestTimes best;
  benchmark::RunSpecifiedBenchmarks(&best);
  const double ratio = best.times[1] / best.times[0];
  std::printf("With %u tags seen a check costs %.2f times what it does with %u (at most %.0f).\n",
              kManyTags, ratio, kFewTags, kLargestRatio);
  return ratio <= kLargestRatio ? EXIT_SUCCESS : EXIT_FAILURE;
}
