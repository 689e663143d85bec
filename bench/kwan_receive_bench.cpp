// The KWAN-210 library's receive path, from the port through its timer into a large tag table, with
// the table read by index while it grows, as an application that shows the tags meets it. The
// clock is virtual, so the pauses between polls cost nothing and only the work is measured.
//
// The reading is held against the same library built with the table that it first had, one sorted
// array, in the same run: the kit's table may grow less than the array's, but must not be slower
// where the array is at its best, with few tags.

#include <benchmark/benchmark.h>
#include <ov410/kwan210lib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <utility>

#include "common/bytes.h"
#include "common/loaded_library.h"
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
constexpr double kMostShareOfArray = 1;
constexpr int kRounds = 8;

constexpr std::size_t kPacketSize = 36;
// What the module's port holds after a poll when tags come faster than the line can carry.
constexpr std::size_t kBytesPerPoll = 4096;
constexpr DWORD kPollInterval = 10;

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

// The exports that the bench uses, of one build of the library.
struct Exports {
  decltype(KwInstanceOpen)* open;
  decltype(KwConnect)* connect;
  decltype(KwDisconnect)* disconnect;
  decltype(KwGetTagUIDCount)* get_count;
  decltype(KwGetTagUID)* get_uid;
  decltype(KwGetTagReadCount)* get_read_count;
  decltype(KwDeleteAllDB)* delete_all;
};

// The kit, linked with the program.
Exports Linked() {
  return {KwInstanceOpen, KwConnect,         KwDisconnect, KwGetTagUIDCount,
          KwGetTagUID,    KwGetTagReadCount, KwDeleteAllDB};
}

// Another build, loaded by name. Null functions if it has not loaded.
Exports Loaded(const LoadedLibrary& library) {
  return {OV410_FIND_EXPORT(library, KwInstanceOpen), OV410_FIND_EXPORT(library, KwConnect),
          OV410_FIND_EXPORT(library, KwDisconnect),   OV410_FIND_EXPORT(library, KwGetTagUIDCount),
          OV410_FIND_EXPORT(library, KwGetTagUID),    OV410_FIND_EXPORT(library, KwGetTagReadCount),
          OV410_FIND_EXPORT(library, KwDeleteAllDB)};
}

// One build of the library with a module of its own.
class Library {
 public:
  Library(int port, const Exports& exports)
      : port_(port), module_(simulator::KwanModule::AttachTo(port)), kw_(exports) {
    ready_ = kw_.open && kw_.connect && kw_.disconnect && kw_.get_count && kw_.get_uid &&
             kw_.get_read_count && kw_.delete_all && kw_.open();
  }

  bool ready() const { return ready_; }

  // Only the library that is measured polls its port.
  void Connect() {
    const WCHAR port[] = {u'C', u'O', u'M', static_cast<WCHAR>(u'0' + port_), u':', 0};
    ready_ = ready_ && kw_.connect(port);
  }
  void Disconnect() { kw_.disconnect(); }

  // The process's time to receive the stream, a poll's worth at a time, with one record read by
  // index after each poll. Infinity unless the table came out whole.
  double Receive(const Bytes& stream, std::uint32_t tags, std::size_t bytes_per_poll,
                 bool reading) {
    const std::clock_t start = std::clock();
    BYTE id[132];
    for (std::size_t at = 0, reads = 0; at < stream.size(); at += bytes_per_poll) {
      module_->Send(ByteView(stream).subspan(at, std::min(bytes_per_poll, stream.size() - at)));
      Sleep(kPollInterval);
      DispatchWaitingMessages();
      if (reading) {
        // Spread over the table, as an application's view would move over it.
        const int index = static_cast<int>(++reads * 7919 % kw_.get_count());
        benchmark::DoNotOptimize(kw_.get_uid(index, id) + kw_.get_read_count(index));
      }
    }
    const double seconds = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
    const int read_count = kw_.get_read_count(0);
    const bool whole = ready_ && read_count > 0 && std::cmp_equal(kw_.get_count(), tags) &&
                       kw_.get_read_count(static_cast<int>(tags) - 1) == read_count;
    return whole ? seconds : std::numeric_limits<double>::infinity();
  }

  void Clear() { kw_.delete_all(); }

 private:
  const int port_;
  const std::shared_ptr<simulator::KwanModule> module_;
  const Exports kw_;
  bool ready_ = false;
};

Library* kit = nullptr;
Library* sorted_array = nullptr;
bool within_bounds = true;

// What each round measures; each keeps its best round, the one least disturbed by other work on
// the machine.
enum Case {
  kNew,                // New tags into an empty table, with no read.
  kKnown,              // The same tags again.
  kReadEachPoll,       // New tags, a read by index after each poll.
  kReadEachTag,        // New tags, one in each poll, each followed by a read.
  kArrayReadEachPoll,  // Both reading cases with the sorted array, at the fewer tags only.
  kArrayReadEachTag,
  kCases
};
struct Best {
  double few[kCases];
  double many[kCases];
};

void Keep(double& best, double seconds) { best = std::min(best, seconds); }

void KitRound(const Bytes& stream, std::uint32_t tags, double* into) {
  kit->Clear();
  Keep(into[kNew], kit->Receive(stream, tags, kBytesPerPoll, false));
  Keep(into[kKnown], kit->Receive(stream, tags, kBytesPerPoll, false));
  kit->Clear();
  Keep(into[kReadEachPoll], kit->Receive(stream, tags, kBytesPerPoll, true));
  kit->Clear();
  Keep(into[kReadEachTag], kit->Receive(stream, tags, kPacketSize, true));
}

void ArrayRound(Best& best, const Bytes& stream, std::uint32_t tags) {
  sorted_array->Clear();
  Keep(best.few[kArrayReadEachPoll], sorted_array->Receive(stream, tags, kBytesPerPoll, true));
  sorted_array->Clear();
  Keep(best.few[kArrayReadEachTag], sorted_array->Receive(stream, tags, kPacketSize, true));
}

void ReceiveTags(benchmark::State& state) {
  const Bytes few = Stream(kFewTags);
  const Bytes many = Stream(kManyTags);
  Best best;
  std::fill(std::begin(best.few), std::end(best.few), std::numeric_limits<double>::infinity());
  std::fill(std::begin(best.many), std::end(best.many), std::numeric_limits<double>::infinity());
  const auto kit_turn = [&] {
    kit->Connect();
    KitRound(few, kFewTags, best.few);
    KitRound(many, kManyTags, best.many);
    kit->Disconnect();
  };
  const auto array_turn = [&] {
    sorted_array->Connect();
    ArrayRound(best, few, kFewTags);
    sorted_array->Disconnect();
  };
  int round = 0;
  for ([[maybe_unused]] auto _ : state) {
    if (round++ % 2 == 0) {
      kit_turn(), array_turn();
    } else {
      array_turn(), kit_turn();
    }
  }

  const auto growth = [&best](Case which) { return best.many[which] / best.few[which]; };
  const auto factor = [](const Bytes& stream, double seconds) {
    return stream.size() / seconds / kLineBytesPerSecond;
  };
  const double lowest_factor =
      std::min({factor(few, best.few[kNew]), factor(few, best.few[kKnown]),
                factor(many, best.many[kNew]), factor(many, best.many[kKnown])});
  const double poll_share = best.few[kReadEachPoll] / best.few[kArrayReadEachPoll];
  const double tag_share = best.few[kReadEachTag] / best.few[kArrayReadEachTag];
  const auto ms = [](double seconds) { return 1000 * seconds; };
  std::printf(
      "KWAN receive: %u new tags take %.2f ms, %u take %.2f ms, %.2f times as long (at most "
      "%.0f);\n"
      "  seen before, %.2f ms and %.2f ms, %.2f times; the slowest receive handles %.0f times the "
      "line's rate (at least %.0f).\n"
      "  Read by index after each poll of %zu bytes: %.2f ms and %.2f ms, %.2f times (at most "
      "%.0f);\n"
      "    the sorted array %.2f ms for %u, so a share of %.2f (at most %.0f).\n"
      "  Read by index after each new tag: %.2f ms and %.2f ms, %.2f times (at most %.0f);\n"
      "    the sorted array %.2f ms for %u, so a share of %.2f (at most %.0f).\n",
      kFewTags, ms(best.few[kNew]), kManyTags, ms(best.many[kNew]), growth(kNew), kLargestGrowth,
      ms(best.few[kKnown]), ms(best.many[kKnown]), growth(kKnown), lowest_factor, kRequiredFactor,
      kBytesPerPoll, ms(best.few[kReadEachPoll]), ms(best.many[kReadEachPoll]),
      growth(kReadEachPoll), kLargestGrowth, ms(best.few[kArrayReadEachPoll]), kFewTags, poll_share,
      kMostShareOfArray, ms(best.few[kReadEachTag]), ms(best.many[kReadEachTag]),
      growth(kReadEachTag), kLargestGrowth, ms(best.few[kArrayReadEachTag]), kFewTags, tag_share,
      kMostShareOfArray);
  state.counters["new_growth"] = growth(kNew);
  state.counters["times_line_rate"] = lowest_factor;
  state.counters["poll_read_growth"] = growth(kReadEachPoll);
  state.counters["poll_read_share"] = poll_share;
  state.counters["tag_read_growth"] = growth(kReadEachTag);
  state.counters["tag_read_share"] = tag_share;
  if (!(growth(kNew) <= kLargestGrowth && lowest_factor >= kRequiredFactor &&
        growth(kReadEachPoll) <= kLargestGrowth && growth(kReadEachTag) <= kLargestGrowth &&
        poll_share <= kMostShareOfArray && tag_share <= kMostShareOfArray)) {
    state.SetLabel("OUT OF BOUNDS");
    within_bounds = false;
  }
}

BENCHMARK(ReceiveTags)->Iterations(kRounds)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  wince::control::UseVirtualClock();
  Library linked(8, Linked());
  const LoadedLibrary peer(u"KWAN210LIB_SORTEDARRAY.dll");
  Library loaded(9, Loaded(peer));
  if (!linked.ready() || !loaded.ready()) return EXIT_FAILURE;
  kit = &linked;
  sorted_array = &loaded;

  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return within_bounds ? EXIT_SUCCESS : EXIT_FAILURE;
}
