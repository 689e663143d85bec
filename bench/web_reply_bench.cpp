// A query's time and memory must grow no faster than its reply. Measured is a whole call against a
// server on loopback: receiving, inflating, converting and parsing.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <ov410/telviorfid.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <new>
#include <string>
#include <vector>

#include "common/text.h"
#include "tests/websvc/http_replies.h"
#include "tests/websvc/loopback_server.h"

namespace {

using namespace ov410;
using namespace ov410::test;

constexpr std::size_t kSmallReply = 1'000'000;
constexpr std::size_t kLargeReply = 10'000'000;
constexpr double kMostTimeRatio = 12;
constexpr double kMostMemoryRatio = 6;
constexpr int kRounds = 15;

// What this thread holds from operator new, which all the libraries share.
thread_local std::ptrdiff_t bytes_held = 0;
thread_local std::ptrdiff_t most_bytes_held = 0;

enum class Form { kPlain, kChunked, kGzip };

// Short values, since they cost the most for their size.
std::string ReplyOf(std::size_t size, Form form) {
  std::string records;
  int count = 0;
  for (; records.size() < size; ++count) {
    records += Format("<F>%06d</F><F>%s</F><F></F>", count,
                      form == Form::kGzip ? "\xC3\xA2\xB0\xED" : "창고");
  }
  const std::string body = Selected(
      "<PARAMCOUNT>1</PARAMCOUNT><RECORDCOUNT>" + std::to_string(count) +
      "</RECORDCOUNT><FIELDCOUNT>3</FIELDCOUNT><NAME>ID</NAME><NAME>AT</NAME><NAME>NOTE</NAME>" +
      records);
  if (form == Form::kGzip) return WithLength(Gzip(body), kOkInGzip);
  return form == Form::kChunked ? InChunksOf(8192, body) : WithLength(body);
}

// This thread's own time, which other work on the machine does not add to.
double CpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return now.tv_sec + now.tv_nsec / 1e9;
}

double Median(std::vector<double> values) {
  std::ranges::sort(values);
  return values.empty() ? 0 : values[values.size() / 2];
}

// A query with its own server, its time in the last run, and the most memory that it has taken.
class Query {
 public:
  Query(std::size_t size, Form form) {
    server_.Answer(ReplyOf(size, form));
    tlvxSetConnectionInfo(id_, server_.Url().c_str(), 60);
    tlvxSetParamFieldCount(id_, 1);
  }

  // Makes the call so many times. False unless the last record came through each time.
  bool Run(int times) {
    const std::ptrdiff_t held_before = most_bytes_held = bytes_held;
    const double start = CpuSeconds();
    for (int i = 0; i < times; ++i) {
      tlvxExecuteQuery(id_);
      tlvxDATA_MoveLast(id_);
      if (TextAt(tlvxDATA_GetFieldAtName(id_, u"AT")) != u"창고") return false;
      tlvxFreeMemory(id_);
    }
    seconds_ = (CpuSeconds() - start) / times;
    bytes_ = std::max<double>(bytes_, most_bytes_held - held_before);
    return true;
  }

  double seconds() const { return seconds_; }
  double bytes() const { return bytes_; }

 private:
  LoopbackServer server_;
  const int id_ = tlvxCreateTlvxMgr();
  double seconds_ = 0;
  double bytes_ = 0;
};

bool within_bounds = true;

void LargeReply(benchmark::State& state, Form form) {
  Query small(kSmallReply, form);
  Query large(kLargeReply, form);
  bool complete = true;
  std::vector<double> time_ratios;
  for ([[maybe_unused]] const auto round : state) {
    // Samples of equal length, side by side, are disturbed alike on a busy machine.
    complete = small.Run(kLargeReply / kSmallReply) && large.Run(1) && complete;
    if (complete) time_ratios.push_back(large.seconds() / small.seconds());
  }

  const double time_ratio = Median(time_ratios);
  const double memory_ratio = large.bytes() / kLargeReply;
  state.counters["1MB_ms"] = 1000 * small.seconds();
  state.counters["10MB_ms"] = 1000 * large.seconds();
  state.counters["time_ratio"] = time_ratio;
  state.counters["memory_ratio"] = memory_ratio;
  if (!complete || time_ratio > kMostTimeRatio || memory_ratio > kMostMemoryRatio) {
    state.SetLabel(complete ? "OUT OF BOUNDS" : "THE QUERY FAILED");
    within_bounds = false;
  }
}

BENCHMARK_CAPTURE(LargeReply, plain, Form::kPlain)->Iterations(kRounds);
BENCHMARK_CAPTURE(LargeReply, chunked, Form::kChunked)->Iterations(kRounds);
BENCHMARK_CAPTURE(LargeReply, gzip, Form::kGzip)->Iterations(kRounds);

}  // namespace

[[gnu::noinline]] void* operator new(std::size_t size) {
  void* block = std::malloc(std::max<std::size_t>(size, 1));
  if (!block) throw std::bad_alloc();
  bytes_held += malloc_usable_size(block);
  most_bytes_held = std::max(most_bytes_held, bytes_held);
  return block;
}

[[gnu::noinline]] void operator delete(void* block) noexcept {
  bytes_held -= malloc_usable_size(block);
  std::free(block);
}

void operator delete(void* block, std::size_t) noexcept { operator delete(block); }

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::SetDefaultTimeUnit(benchmark::kMillisecond);

  // The heap keeps what is freed. By default it would keep a small reply's memory and give a large
  // one's back, and the ratio would show the host's price for fresh pages.
  mallopt(M_MMAP_MAX, 0);
  mallopt(M_TRIM_THRESHOLD, std::numeric_limits<int>::max());

  tlvxStartTlvxSvc();
  benchmark::RunSpecifiedBenchmarks();
  return within_bounds ? EXIT_SUCCESS : EXIT_FAILURE;
}
