// A query's whole call against a server on loopback (receiving, inflating, converting and parsing)
// must take no more memory at its peak than 3 times the reply's text, at every size from 100 KB to
// 10 MB, plain, chunked and compressed. Memory is counted at the allocator, on every thread:
// libcurl's, zlib's and the conversion's as well as the kit's own.
//
// The kit's whole job on a reply's text, the keeping of its bytes, its parse and every value taken
// and converted as the getters hand it out, must take no more of the calling thread's time than
// 0.9 of pugixml's for the same text: its parse and every value's text, copied out as the kit
// copies each. And from 10 MB to 50 MB the kit's job may grow at most 1.2 times as much as
// pugixml's.
//
// Both run on the heap that a program gets, as they do in an application: glibc's, as it is set
// at the start. The kit and its peer take turns, round after round, and each keeps its best round:
// the one least disturbed by other work on the machine.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <ov410/telviorfid.h>

#include <pugixml.hpp>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/text.h"
#include "tests/websvc/http_replies.h"
#include "tests/websvc/loopback_server.h"
#include "websvc/reply_body.h"
#include "websvc/result_set.h"

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* block);
}

namespace {

using namespace ov410;
using namespace ov410::test;

constexpr std::size_t kSmallReply = 1'000'000;
constexpr std::size_t kLargeReply = 10'000'000;
constexpr std::size_t kLargestReply = 50'000'000;
constexpr std::size_t kMemorySizes[] = {100'000, 1'000'000, 2'000'000, 5'000'000, 10'000'000};
constexpr double kMostShareOfPeer = 0.9;
constexpr double kMostGrowthOfPeers = 1.2;
constexpr double kMostCallGrowth = 12;
constexpr double kMostMemory = 3;
constexpr int kRounds = 10;

// What the process holds from the allocator, and the most since it was last reset.
std::atomic<std::ptrdiff_t> bytes_held = 0;
std::atomic<std::ptrdiff_t> most_bytes_held = 0;

void Count(void* block) {
  if (!block) return;
  const auto held = bytes_held += malloc_usable_size(block);
  for (auto most = most_bytes_held.load(); held > most;) {
    if (most_bytes_held.compare_exchange_weak(most, held)) break;
  }
}

void Uncount(void* block) {
  if (block) bytes_held -= malloc_usable_size(block);
}

// What the reply holds. `kShort` are records of short values, which cost the most for their size;
// the others are one long value of one character, which gives the converter no place to rest.
enum class Content { kShort, kOneLetter, kOneKoreanLetter };
enum class Form { kPlain, kChunked, kGzip };

// The reply's text, in UTF-8 or, for gzip, in the ANSI code page.
std::string TextOf(std::size_t size, Content content, Form form) {
  const bool ansi = form == Form::kGzip;
  std::string records;
  int count = 0;
  if (content == Content::kShort) {
    for (; records.size() < size; ++count) {
      records += Format("<F>%06d</F><F>%s</F><F></F>", count, ansi ? "\xC3\xA2\xB0\xED" : "창고");
    }
  } else {
    const std::string letter = content == Content::kOneLetter ? "a" : ansi ? "\xB0\xA1" : "가";
    std::string value;
    value.reserve(size + letter.size());
    while (value.size() < size) value += letter;
    records = "<F>1</F><F>" + value + "</F><F></F>";
    count = 1;
  }
  return Selected(
      "<PARAMCOUNT>1</PARAMCOUNT><RECORDCOUNT>" + std::to_string(count) +
      "</RECORDCOUNT><FIELDCOUNT>3</FIELDCOUNT><NAME>ID</NAME><NAME>AT</NAME><NAME>NOTE</NAME>" +
      records);
}

std::string ReplyOf(const std::string& text, Form form) {
  if (form == Form::kGzip) return WithLength(Gzip(text), kOkInGzip);
  return form == Form::kChunked ? InChunksOf(8192, text) : WithLength(text);
}

// This thread's own time, which other work on the machine does not add to.
double CpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return now.tv_sec + now.tv_nsec / 1e9;
}

// Calls so many times, and gives the time of one call: infinite if `call` fails.
double TimeOf(int times, auto call) {
  const double start = CpuSeconds();
  for (int i = 0; i < times; ++i) {
    if (!call()) return std::numeric_limits<double>::infinity();
  }
  return (CpuSeconds() - start) / times;
}

// A query with its own server.
class Query {
 public:
  Query(std::size_t size, Content content, Form form)
      : text_(TextOf(size, content, form)), expected_(content == Content::kShort ? u"창고" : u"") {
    server_.Answer(ReplyOf(text_, form));
    tlvxSetConnectionInfo(id_, server_.Url().c_str(), 60);
    tlvxSetParamFieldCount(id_, 1);
  }

  const std::string& text() const { return text_; }

  // False unless the last record came through.
  bool Run() {
    tlvxExecuteQuery(id_);
    tlvxDATA_MoveLast(id_);
    const bool complete =
        tlvxDATA_GetRecordCount(id_) > 0 &&
        (expected_.empty() || TextAt(tlvxDATA_GetFieldAtName(id_, u"AT")) == expected_);
    tlvxFreeMemory(id_);
    return complete;
  }

  // The most memory that one call takes, for each byte of the reply's text.
  double MemoryRatio() {
    const std::ptrdiff_t held_before = most_bytes_held = bytes_held.load();
    const bool complete = Run();
    return complete ? static_cast<double>(most_bytes_held - held_before) / text_.size()
                    : std::numeric_limits<double>::infinity();
  }

 private:
  const std::string text_;
  const std::u16string expected_;
  LoopbackServer server_;
  const int id_ = tlvxCreateTlvxMgr();
};

// The kit's whole job on the text, as it makes it for a reply in that form: the keeping of a plain
// one piece by piece as it arrives, of known length or not, and the inflater's writing of an
// inflated one into the kit's own buffer; the parse; and every value taken as the getters hand it
// out, converted into text that ends with a zero.
bool KitJob(const std::string& text, Form form) {
  constexpr std::size_t kPieceSize = 64'000;
  websvc::ReplyBody reply;
  if (form == Form::kGzip) {
    reply = {.bytes = text, .code_page = CP_ACP};
  } else {
    websvc::PlainBody body(form == Form::kPlain ? text.size() : 0);
    for (std::size_t at = 0; at < text.size(); at += kPieceSize) {
      body.Append(std::string_view(text).substr(at, kPieceSize));
    }
    reply = std::move(body).Finish();
  }
  websvc::TlvxResultSet results;
  if (!results.Parse(std::move(reply))) return false;
  WideString taken;
  const int records = results.RecordCount(0);
  const int fields = results.FieldCount(0);
  for (int record = 0; record < records; ++record) {
    for (int field = 0; field < fields; ++field) {
      results.ValueInto(0, record, field, taken);
      benchmark::DoNotOptimize(taken.c_str());
    }
  }
  return records > 0;
}

// pugixml's parse of the same text, and every value's text copied out as the kit copies each.
bool PeerJob(const std::string& text) {
  pugi::xml_document document;
  if (!document.load_buffer(text.data(), text.size())) return false;
  std::string taken;
  std::size_t values = 0;
  for (const pugi::xml_node value : document.child("TLVXROOT").children("F")) {
    taken.assign(value.child_value());
    benchmark::DoNotOptimize(taken.c_str());
    ++values;
  }
  return values > 0;
}

bool within_bounds = true;

void Check(benchmark::State& state, bool within) {
  if (within) return;
  state.SetLabel("OUT OF BOUNDS");
  within_bounds = false;
}

// The whole job beside pugixml's at 1, 10 and 50 MB, and the whole call at 1 and 10 MB.
void ShortValues(benchmark::State& state, const char* name, Form form) {
  Query small(kSmallReply, Content::kShort, form);
  Query large(kLargeReply, Content::kShort, form);
  const std::string largest = TextOf(kLargestReply, Content::kShort, form);
  constexpr int kSmallTimes = kLargeReply / kSmallReply;
  const auto call_small = [&] { return TimeOf(kSmallTimes, [&] { return small.Run(); }); };
  const auto call_large = [&] { return TimeOf(1, [&] { return large.Run(); }); };
  const auto kit = [form](const std::string& text, int times) {
    return TimeOf(times, [&] { return KitJob(text, form); });
  };
  const auto peer = [](const std::string& text, int times) {
    return TimeOf(times, [&] { return PeerJob(text); });
  };

  enum { kCallSmall, kCallLarge, kKit1, kKit10, kKit50, kPeer1, kPeer10, kPeer50, kTimes };
  double best[kTimes];
  std::fill(std::begin(best), std::end(best), std::numeric_limits<double>::infinity());
  const auto keep = [&best](int which, double time) { best[which] = std::min(best[which], time); };
  const auto kit_turn = [&] {
    keep(kKit1, kit(small.text(), kSmallTimes));
    keep(kKit10, kit(large.text(), 1));
    keep(kKit50, kit(largest, 1));
  };
  const auto peer_turn = [&] {
    keep(kPeer1, peer(small.text(), kSmallTimes));
    keep(kPeer10, peer(large.text(), 1));
    keep(kPeer50, peer(largest, 1));
  };
  int round = 0;
  for ([[maybe_unused]] const auto _ : state) {
    // Samples of equal length, in turns, are disturbed alike on a busy machine.
    if (round++ % 2 == 0) {
      kit_turn(), peer_turn();
    } else {
      peer_turn(), kit_turn();
    }
    keep(kCallSmall, call_small());
    keep(kCallLarge, call_large());
  }

  const double small_share = best[kKit1] / best[kPeer1];
  const double large_share = best[kKit10] / best[kPeer10];
  const double kit_growth = best[kKit50] / best[kKit10];
  const double peer_growth = best[kPeer50] / best[kPeer10];
  const double growth_share = kit_growth / peer_growth;
  const double call_growth = best[kCallLarge] / best[kCallSmall];
  const auto ms = [](double seconds) { return 1000 * seconds; };
  state.counters["1MB_share"] = small_share;
  state.counters["10MB_share"] = large_share;
  state.counters["growth_share"] = growth_share;
  state.counters["call_growth"] = call_growth;
  std::printf(
      "%s: the kit's whole job takes %.2f ms for 1 MB against pugixml's %.2f, a share of %.2f, "
      "and %.2f ms for 10 MB against %.2f, %.2f (at most %.2f).\n"
      "  For 50 MB it takes %.2f ms, %.2f times as long as for 10 MB; pugixml %.2f ms, %.2f "
      "times, so %.2f of its growth (at most %.1f).\n"
      "  The whole call takes %.2f ms for 1 MB and %.2f for 10 MB, %.2f times as long (at most "
      "%.0f).\n",
      name, ms(best[kKit1]), ms(best[kPeer1]), small_share, ms(best[kKit10]), ms(best[kPeer10]),
      large_share, kMostShareOfPeer, ms(best[kKit50]), kit_growth, ms(best[kPeer50]), peer_growth,
      growth_share, kMostGrowthOfPeers, ms(best[kCallSmall]), ms(best[kCallLarge]), call_growth,
      kMostCallGrowth);
  Check(state, small_share <= kMostShareOfPeer && large_share <= kMostShareOfPeer &&
                   growth_share <= kMostGrowthOfPeers && call_growth <= kMostCallGrowth);
}

// The peak memory of the whole call, at every size.
void MemoryAtEverySize(benchmark::State& state, const char* name, Form form) {
  std::vector<std::unique_ptr<Query>> queries;
  for (const std::size_t size : kMemorySizes) {
    queries.push_back(std::make_unique<Query>(size, Content::kShort, form));
    queries.back()->Run();  // Whatever the first call of all sets up once.
  }
  std::vector<double> memory(queries.size());
  for ([[maybe_unused]] const auto _ : state) {
    for (std::size_t i = 0; i < queries.size(); ++i) {
      memory[i] = std::max(memory[i], queries[i]->MemoryRatio());
    }
  }
  std::printf("%s: peak memory, in times the reply,", name);
  for (std::size_t i = 0; i < queries.size(); ++i) {
    std::printf("%s %.3f for %.1f MB", i == 0 ? "" : ",", memory[i], kMemorySizes[i] / 1e6);
  }
  std::printf(" (at most %.0f).\n", kMostMemory);
  Check(state, std::ranges::all_of(memory, [](double ratio) { return ratio <= kMostMemory; }));
}

// A long run of one letter, plain or compressed.
void OneLetter(benchmark::State& state, const char* name, Content content, Form form) {
  Query query(kLargeReply, content, form);
  query.Run();
  double memory = 0;
  for ([[maybe_unused]] const auto _ : state) memory = std::max(memory, query.MemoryRatio());
  state.counters["memory_ratio"] = memory;
  std::printf("%s: peak memory %.3f times the reply (at most %.0f).\n", name, memory, kMostMemory);
  Check(state, memory <= kMostMemory);
}

BENCHMARK_CAPTURE(ShortValues, plain, "Short values, plain", Form::kPlain)->Iterations(kRounds);
BENCHMARK_CAPTURE(ShortValues, chunked, "Short values, chunked", Form::kChunked)
    ->Iterations(kRounds);
BENCHMARK_CAPTURE(ShortValues, gzip, "Short values, gzip", Form::kGzip)->Iterations(kRounds);
BENCHMARK_CAPTURE(MemoryAtEverySize, plain, "Short values, plain", Form::kPlain)->Iterations(2);
BENCHMARK_CAPTURE(MemoryAtEverySize, chunked, "Short values, chunked", Form::kChunked)
    ->Iterations(2);
BENCHMARK_CAPTURE(MemoryAtEverySize, gzip, "Short values, gzip", Form::kGzip)->Iterations(2);
BENCHMARK_CAPTURE(OneLetter, plain, "One letter, plain", Content::kOneLetter, Form::kPlain)
    ->Iterations(2);
BENCHMARK_CAPTURE(OneLetter, gzip, "One letter, gzip", Content::kOneLetter, Form::kGzip)
    ->Iterations(2);
BENCHMARK_CAPTURE(OneLetter, korean_chunked, "One Korean letter, chunked",
                  Content::kOneKoreanLetter, Form::kChunked)
    ->Iterations(2);
BENCHMARK_CAPTURE(OneLetter, korean_gzip, "One Korean letter, gzip", Content::kOneKoreanLetter,
                  Form::kGzip)
    ->Iterations(2);

}  // namespace

// Every allocation of the process passes here, whichever library makes it.
extern "C" {
void* malloc(std::size_t size) {
  void* block = __libc_malloc(size);
  Count(block);
  return block;
}

void* calloc(std::size_t count, std::size_t size) {
  void* block = __libc_calloc(count, size);
  Count(block);
  return block;
}

void* realloc(void* block, std::size_t size) {
  const std::size_t before = block ? malloc_usable_size(block) : 0;
  void* moved = __libc_realloc(block, size);
  if (moved || size == 0) bytes_held -= before;
  Count(moved);
  return moved;
}

void* memalign(std::size_t alignment, std::size_t size) {
  void* block = __libc_memalign(alignment, size);
  Count(block);
  return block;
}

void* aligned_alloc(std::size_t alignment, std::size_t size) { return memalign(alignment, size); }

int posix_memalign(void** block, std::size_t alignment, std::size_t size) {
  *block = memalign(alignment, size);
  return *block || size == 0 ? 0 : ENOMEM;
}

void free(void* block) {
  Uncount(block);
  __libc_free(block);
}
}

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::SetDefaultTimeUnit(benchmark::kMillisecond);

  tlvxStartTlvxSvc();
  benchmark::RunSpecifiedBenchmarks();
  return within_bounds ? EXIT_SUCCESS : EXIT_FAILURE;
}
