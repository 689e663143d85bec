// The KWAN-210 library's receive path, from the port through its timer into a large tag table. The
// clock is virtual, so the pauses between polls cost nothing and only the work is measured.

#include <benchmark/benchmark.h>
#include <ov410/kwan210lib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <limits>

#include "common/bytes.h"
#include "common/message_pump.h"
#include "simulator/kwan_module.h"
#include "wince/control/clock.h"

namespace {

using namespace ov410;

constexpr int kTagCount = 10'000;
constexpr double kLineBytesPerSecond = 11'520;
constexpr double kRequiredFactor = 100;

std::shared_ptr<simulator::KwanModule> kwan;
double lowest_factor = std::numeric_limits<double>::infinity();

// An inventory packet for each tag, in no order. As in a real store, the EPCs begin alike.
Bytes Stream() {
  constexpr std::uint32_t kScrambler = 2'654'435'761;
  Bytes stream;
  for (std::uint32_t i = 0; i < kTagCount; ++i) {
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

void ReceiveTags(benchmark::State& state, bool known) {
  const Bytes stream = Stream();
  KwDeleteAllDB();
  Receive(stream);

  const std::clock_t start = std::clock();
  for (auto _ : state) {
    if (!known) KwDeleteAllDB();
    Receive(stream);
  }
  const double seconds = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;

  const bool all_stored = KwGetTagUIDCount() == kTagCount &&
                          KwGetTagReadCount(0) == (known ? state.iterations() + 1 : 1);
  const std::int64_t bytes = state.iterations() * stream.size();
  const double factor = all_stored ? bytes / seconds / kLineBytesPerSecond : 0;
  state.SetBytesProcessed(bytes);
  state.counters["times_line_rate"] = factor;
  lowest_factor = std::min(lowest_factor, factor);
}

BENCHMARK_CAPTURE(ReceiveTags, known_tags, true)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ReceiveTags, new_tags, false)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  wince::control::UseVirtualClock();
  kwan = simulator::KwanModule::AttachTo(8);
  if (!KwInstanceOpen() || !KwConnect(u"COM8:")) return EXIT_FAILURE;

  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  if (lowest_factor >= kRequiredFactor) return EXIT_SUCCESS;
  std::fprintf(stderr, "The receive path handles %.0f times the line's rate, not %.0f.\n",
               lowest_factor, kRequiredFactor);
  return EXIT_FAILURE;
}
