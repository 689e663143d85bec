// The KWAN-210 library's receive path, from the port through its timer into a large tag table. The
// clock is virtual, so the pauses between polls cost nothing and only the work is measured.

#include <benchmark/benchmark.h>
#include <ov410/kwan210lib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <utility>

#include "common/bytes.h"
#include "common/message_pump.h"
#include "simulator/kwan_module.h"
#include "wince/control/clock.h"

namespace {

using namespace ov410;

constexpr std::uint32_t kFewTags = 10'000;
constexpr std::uint32_t kManyTags = 100'000;
constexpr double kLineBytesPerSecond = 11'520;
constexpr double kRequiredFactor = 100;
constexpr double kLargestGrowth = 13;
constexpr int kRounds = 20;

std::shared_ptr<simulator::KwanModule> kwan;
bool within_bounds = true;

// An inventory packet for each tag, in no order. As in a real store, the EPCs begin alike.
Bytes Stream(std::uint32_t tags) {
  constexpr std::uint32_t kScrambler = 2'654'435'761;
  Bytes stream;
  for (std::uint32_t i = 0; i < tags; ++i) {
    Append(stream, Bytes{1, 0, 5, 0, 7, 0, 0, 0});
    Append(stream, Bytes(12));
    Append(stream, Bytes{0x30, 0x00, 0x30, 0x34, 0x02, 0x42, 0x0C, 0x41, 0, 0});
    AppendBigEndian(stream, i * kScrambler);
    Append(stream, Bytes(2));
  }
  return stream;
}

void Receive(const Bytes& stream) {
  constexpr std::size_t kBytesPerPoll = 4096;
  constexpr DWORD kPollInterval = 10;
  for (std::size_t at = 0; at < stream.size(); at += kBytesPerPoll) {
    kwan->Send(ByteView(stream).subspan(at, std::min(kBytesPerPoll, stream.size() - at)));
    Sleep(kPollInterval);
    DispatchWaitingMessages();
  }
}

double Seconds(std::clock_t start) {
  return static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
}

// The process's time for receiving the stream, and for the first read of the table by index after
// it, which puts new tags in order. Infinity if the table did not come out whole.
std::pair<double, double> TimeOf(const Bytes& stream, std::uint32_t tags, int read_count) {
  const std::clock_t start = std::clock();
  Receive(stream);
  const double receiving = Seconds(start);
  const std::clock_t read_start = std::clock();
  const bool all_stored = KwGetTagReadCount(0) == read_count;
  const double reading = Seconds(read_start);
  if (all_stored && std::cmp_equal(KwGetTagUIDCount(), tags) &&
      KwGetTagReadCount(static_cast<int>(tags) - 1) == read_count) {
    return {receiving, reading};
  }
  return {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
}

// New tags into an empty table, then the same tags again, for both numbers of tags in turns. Each
// keeps its best round, the one least disturbed by other work on the machine.
void ReceiveTags(benchmark::State& state) {
  const Bytes few = Stream(kFewTags);
  const Bytes many = Stream(kManyTags);
  enum { kFewNew, kFewKnown, kFewOrder, kManyNew, kManyKnown, kManyOrder, kTimes };
  double best[kTimes];
  std::fill(std::begin(best), std::end(best), std::numeric_limits<double>::infinity());
  const auto keep = [&best](int which, double time) { best[which] = std::min(best[which], time); };
  const auto measure = [&keep](const Bytes& stream, std::uint32_t tags, int first) {
    KwDeleteAllDB();
    const auto [receiving, ordering] = TimeOf(stream, tags, 1);
    keep(first, receiving);
    keep(first + 2, ordering);
    keep(first + 1, TimeOf(stream, tags, 2).first);
  };
  int round = 0;
  for ([[maybe_unused]] auto _ : state) {
    if (round++ % 2 == 0) {
      measure(few, kFewTags, kFewNew), measure(many, kManyTags, kManyNew);
    } else {
      measure(many, kManyTags, kManyNew), measure(few, kFewTags, kFewNew);
    }
  }

  const auto factor = [](const Bytes& stream, double seconds) {
    return stream.size() / seconds / kLineBytesPerSecond;
  };
  const double lowest_factor =
      std::min({factor(few, best[kFewNew]), factor(few, best[kFewKnown]),
                factor(many, best[kManyNew]), factor(many, best[kManyKnown])});
  const double new_growth = best[kManyNew] / best[kFewNew];
  const double known_growth = best[kManyKnown] / best[kFewKnown];
  state.counters["times_line_rate"] = lowest_factor;
  state.counters["new_growth"] = new_growth;
  state.counters["known_growth"] = known_growth;
  std::printf(
      "KWAN receive: %u new tags take %.2f ms, %u take %.2f ms, %.2f times as long (at most "
      "%.0f);\n"
      "  seen before, %.2f ms and %.2f ms, %.2f times; the first read by index after the new ones\n"
      "  takes %.2f ms and %.2f ms; the slowest receive handles %.0f times the line's rate (at "
      "least "
      "%.0f).\n",
      kFewTags, 1000 * best[kFewNew], kManyTags, 1000 * best[kManyNew], new_growth, kLargestGrowth,
      1000 * best[kFewKnown], 1000 * best[kManyKnown], known_growth, 1000 * best[kFewOrder],
      1000 * best[kManyOrder], lowest_factor, kRequiredFactor);
  if (!(new_growth <= kLargestGrowth && lowest_factor >= kRequiredFactor)) {
    state.SetLabel("OUT OF BOUNDS");
    within_bounds = false;
  }
}

BENCHMARK(ReceiveTags)->Iterations(kRounds)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  wince::control::UseVirtualClock();
  kwan = simulator::KwanModule::AttachTo(8);
  if (!KwInstanceOpen() || !KwConnect(u"COM8:")) return EXIT_FAILURE;

  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return within_bounds ? EXIT_SUCCESS : EXIT_FAILURE;
}
