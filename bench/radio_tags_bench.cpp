// The UHF radio's tags, from the simulated radio through a message each to GET_RESULT, against the
// least that any such delivery costs: as many bare round trips between two threads through the
// layer's queue, each a PostMessageW from a worker and a GetMessageW on the application's thread,
// paced as the kit paces its tags, by an event that the fetch sets and the worker waits for.
//
// Both are measured in the process's time, on all its threads, and in real time. They take turns,
// round after round, and each keeps its best round: the one least disturbed by other work on the
// machine.
//
// Both threads of each run on one processor, the one that the program starts on. Across two, the
// cost of a wake-up swings between runs by four times, with where the system puts the threads; on
// one, a round trip is two switches between them, and the figures repeat within a few percent.
// Both are measured in the process's time, which the machine's other work does not add to.
//
// A tag costs the kit some 2.75 round trips: the switches of its own round trip, those that its
// worker and the application make when one waits for the queue's lock that the other holds, and
// its own work (the simulated host library's packets, their parse, the result queue, the EPC's
// text). The bound of 3.5 holds that, and fails a kit that spends another round trip's worth on a
// tag.

#include <benchmark/benchmark.h>
#include <ov410/ovksuhf.h>
#include <sched.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <vector>

#include "common/event.h"
#include "common/worker_thread.h"
#include "simulator/tag_field.h"

namespace {

using namespace ov410;

constexpr double kMostTimesRoundTrips = 3.5;
constexpr std::size_t kTagsInField = 10'000;
constexpr int kTagsInRound = 10'000;
constexpr int kRounds = 8;
// The peer's message, which lies apart from the kit's.
constexpr UINT kRoundTripMessage = WM_USER + 1;

// Real time and the process's time, on all its threads.
struct Times {
  double real = std::numeric_limits<double>::infinity();
  double cpu = std::numeric_limits<double>::infinity();

  void KeepBest(const Times& other) {
    real = std::min(real, other.real);
    cpu = std::min(cpu, other.cpu);
  }
};

class Stopwatch {
 public:
  // Of each of so many tags.
  Times Each(int count) const {
    const Times now = Now();
    return {(now.real - start_.real) / count, (now.cpu - start_.cpu) / count};
  }

 private:
  static double Seconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return now.tv_sec + now.tv_nsec / 1e9;
  }
  static Times Now() { return {Seconds(CLOCK_MONOTONIC), Seconds(CLOCK_PROCESS_CPUTIME_ID)}; }

  const Times start_ = Now();
};

// The kit's time for one tag. Infinite if the inventory ended.
Times KitRound() {
  const Stopwatch stopwatch;
  for (int tag = 0; tag < kTagsInRound; ++tag) {
    MSG message;
    WCHAR epc[UHF_RESULT_CAPACITY];
    if (GetMessageW(&message, nullptr, UHF_MSG_LONGDATA, UHF_MSG_LONGDATA) <= 0 ||
        !OVKSUHF_GET_RESULT(epc)) {
      return {};
    }
  }
  return stopwatch.Each(kTagsInRound);
}

// Posts a message each time the application has taken the one before.
class RoundTrips {
 public:
  explicit RoundTrips(HWND window) : window_(window) {
    taken_.Set();
    worker_.Start([this](const StopSignal& stop) {
      while (stop.WaitFor(taken_.handle()) == WAIT_OBJECT_0) {
        taken_.Reset();
        PostMessageW(window_, kRoundTripMessage, 0, 0);
      }
    });
  }

  // The time of one round trip.
  Times Round() {
    const Stopwatch stopwatch;
    for (int trip = 0; trip < kTagsInRound; ++trip) {
      MSG message;
      if (GetMessageW(&message, nullptr, kRoundTripMessage, kRoundTripMessage) <= 0) {
        return {};
      }
      taken_.Set();
    }
    return stopwatch.Each(kTagsInRound);
  }

 private:
  const HWND window_;
  Event taken_{Event::kManualReset};
  WorkerThread worker_;
};

bool within_bounds = true;

void TagsToGetResult(benchmark::State& state, HWND window) {
  RoundTrips round_trips(window);
  Times kit;
  Times peer;
  OVKSUHF_ReadEPC_Continuous();
  int round = 0;
  for ([[maybe_unused]] auto _ : state) {
    if (round++ % 2 == 0) {
      kit.KeepBest(KitRound()), peer.KeepBest(round_trips.Round());
    } else {
      peer.KeepBest(round_trips.Round()), kit.KeepBest(KitRound());
    }
  }
  OVKSUHF_Stop();

  const double times = kit.cpu / peer.cpu;
  state.counters["kit_cpu_us"] = 1e6 * kit.cpu;
  state.counters["round_trip_cpu_us"] = 1e6 * peer.cpu;
  state.counters["times_round_trips"] = times;
  std::printf(
      "UHF radio: a tag takes %.2f us of CPU from the radio to GET_RESULT, a bare round trip "
      "through the queue %.2f us, so %.2f times as much (at most %.1f);\n"
      "  in real time %.2f us, %.0f tags a second, and %.2f us, %.2f times.\n",
      1e6 * kit.cpu, 1e6 * peer.cpu, times, kMostTimesRoundTrips, 1e6 * kit.real, 1 / kit.real,
      1e6 * peer.real, kit.real / peer.real);
  if (!(times <= kMostTimesRoundTrips)) {
    state.SetLabel("OUT OF BOUNDS");
    within_bounds = false;
  }
}

}  // namespace

int main(int argc, char** argv) {
  using namespace ov410::simulator;
  benchmark::Initialize(&argc, argv);
  cpu_set_t one{};
  CPU_SET(sched_getcpu(), &one);
  if (sched_setaffinity(0, sizeof one, &one) != 0) return EXIT_FAILURE;
  TheTagField().Place(std::vector(kTagsInField, TheTagField().At(0)));
  const HWND window = CreateWindowExW(0, u"static", u"", 0, 0, 0, 0, 0, {}, {}, {}, nullptr);
  OVKSUHF_HWND(window);
  if (!OVKSUHF_PowerON() || !OVKSUHF_Open()) return EXIT_FAILURE;
  benchmark::RegisterBenchmark("TagsToGetResult", TagsToGetResult, window)
      ->Iterations(kRounds)
      ->UseRealTime()
      ->Unit(benchmark::kMillisecond);
  benchmark::RunSpecifiedBenchmarks();
  OVKSUHF_PowerOFF();
  return within_bounds ? EXIT_SUCCESS : EXIT_FAILURE;
}
