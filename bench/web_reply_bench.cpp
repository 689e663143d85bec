// A query's whole call against a server on loopback (receiving, inflating, converting and parsing)
// must take no more of the calling thread's time than pugixml's DOM parse of the same text, and no
// more memory at its peak than 3 times the reply's text. Memory is counted at the allocator, on
// every thread: libcurl's, zlib's and the conversion's as well as the kit's own.
//
// The kit and its peer take turns, round after round, and each keeps its best round: the one least
// disturbed by other work on the machine. Both run on a warm heap, which keeps what is freed.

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
constexpr double kMostShareOfPeer = 1;
constexpr double kMostGrowth = 12;
constexpr double kMostMemory = 3;
constexpr int kRounds = 25;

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

// The kit's conversion and parse of the text, as it makes them for a reply in that form: a plain
// one piece by piece as it arrives, of known length or not, an inflated one whole.
bool ParseWithKit(const std::string& text, Form form) {
  constexpr std::size_t kPieceSize = 64'000;
  const auto in_pieces = [&text](auto& receiver) {
    for (std::size_t at = 0; at < text.size(); at += kPieceSize) {
      receiver.Append(std::string_view(text).substr(at, kPieceSize));
    }
    return std::move(receiver).Finish();
  };
  WideString wide;
  if (form == Form::kPlain) {
    websvc::Utf8Decoder decoder(text.size());
    wide = in_pieces(decoder);
  } else if (form == Form::kChunked) {
    websvc::Utf8Gatherer gatherer;
    wide = in_pieces(gatherer);
  } else {
    wide = websvc::AnsiToWide(text);
  }
  websvc::TlvxResultSet results;
  return results.Parse(std::move(wide)) && results.RecordCount(0) > 0;
}

// pugixml's DOM parse of the same text. False if it fails.
bool ParseWithPeer(const std::string& text) {
  pugi::xml_document document;
  const bool parsed = document.load_buffer(text.data(), text.size());
  benchmark::DoNotOptimize(document.first_child());
  return parsed && document.child("TLVXROOT");
}

bool within_bounds = true;

void ShortValues(benchmark::State& state, const char* name, Form form) {
  Query small(kSmallReply, Content::kShort, form);
  Query large(kLargeReply, Content::kShort, form);
  constexpr int kSmallTimes = kLargeReply / kSmallReply;
  // The kit's whole call, and its conversion and parse beside pugixml's parse, at each size.
  const auto call_small = [&] { return TimeOf(kSmallTimes, [&] { return small.Run(); }); };
  const auto call_large = [&] { return TimeOf(1, [&] { return large.Run(); }); };
  const auto kit = [&](const Query& query, int times) {
    return TimeOf(times, [&] { return ParseWithKit(query.text(), form); });
  };
  const auto peer = [&](const Query& query, int times) {
    return TimeOf(times, [&] { return ParseWithPeer(query.text()); });
  };

  enum { kCallSmall, kCallLarge, kKitSmall, kKitLarge, kPeerSmall, kPeerLarge, kTimes };
  double best[kTimes];
  std::fill(std::begin(best), std::end(best), std::numeric_limits<double>::infinity());
  const auto keep = [&best](int which, double time) { best[which] = std::min(best[which], time); };
  const auto kit_turn = [&] {
    keep(kKitSmall, kit(small, kSmallTimes));
    keep(kKitLarge, kit(large, 1));
  };
  const auto peer_turn = [&] {
    keep(kPeerSmall, peer(small, kSmallTimes));
    keep(kPeerLarge, peer(large, 1));
  };
  // Once each first, so that both meet a heap that has served them before.
  kit_turn(), peer_turn(), call_small(), call_large();
  std::fill(std::begin(best), std::end(best), std::numeric_limits<double>::infinity());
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

  const double small_share = best[kKitSmall] / best[kPeerSmall];
  const double large_share = best[kKitLarge] / best[kPeerLarge];
  const double growth = best[kCallLarge] / best[kCallSmall];
  const double memory = large.MemoryRatio();
  state.counters["1MB_ms"] = 1000 * best[kKitSmall];
  state.counters["1MB_pugixml_ms"] = 1000 * best[kPeerSmall];
  state.counters["10MB_ms"] = 1000 * best[kKitLarge];
  state.counters["10MB_pugixml_ms"] = 1000 * best[kPeerLarge];
  state.counters["call_growth"] = growth;
  state.counters["memory_ratio"] = memory;
  std::printf(
      "%s: converting and parsing takes %.2f of pugixml's parse for 1 MB (%.2f ms against %.2f) "
      "and %.2f for 10 MB (%.2f ms against %.2f), at most %.2f.\n"
      "  The whole call takes %.2f ms for 1 MB and %.2f for 10 MB, %.2f times as long (at most "
      "%.0f); its peak memory is %.3f times the reply (at most %.0f).\n",
      name, small_share, 1000 * best[kKitSmall], 1000 * best[kPeerSmall], large_share,
      1000 * best[kKitLarge], 1000 * best[kPeerLarge], kMostShareOfPeer, 1000 * best[kCallSmall],
      1000 * best[kCallLarge], growth, kMostGrowth, memory, kMostMemory);
  if (!(small_share <= kMostShareOfPeer && large_share <= kMostShareOfPeer &&
        growth <= kMostGrowth && memory <= kMostMemory)) {
    state.SetLabel("OUT OF BOUNDS");
    within_bounds = false;
  }
}

// A long run of one letter, plain or compressed.
void OneLetter(benchmark::State& state, const char* name, Content content, Form form) {
  Query query(kLargeReply, content, form);
  query.Run();
  double memory = 0;
  for ([[maybe_unused]] const auto _ : state) memory = std::max(memory, query.MemoryRatio());
  state.counters["memory_ratio"] = memory;
  std::printf("%s: peak memory %.3f times the reply (at most %.0f).\n", name, memory, kMostMemory);
  if (!(memory <= kMostMemory)) {
    state.SetLabel("OUT OF BOUNDS");
    within_bounds = false;
  }
}

BENCHMARK_CAPTURE(ShortValues, plain, "Short values, plain", Form::kPlain)->Iterations(kRounds);
BENCHMARK_CAPTURE(ShortValues, chunked, "Short values, chunked", Form::kChunked)
    ->Iterations(kRounds);
BENCHMARK_CAPTURE(ShortValues, gzip, "Short values, gzip", Form::kGzip)->Iterations(kRounds);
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

  // The heap keeps what is freed. By default it would keep a small reply's memory and give a large
  // one's back, and the times would show the host's price for fresh pages.
  mallopt(M_MMAP_MAX, 0);
  mallopt(M_TRIM_THRESHOLD, std::numeric_limits<int>::max());

  tlvxStartTlvxSvc();
  benchmark::RunSpecifiedBenchmarks();
  return within_bounds ? EXIT_SUCCESS : EXIT_FAILURE;
}
