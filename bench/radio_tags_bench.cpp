// How many tags a second get from the simulated radio, through a message each, to GET_RESULT.

#include <benchmark/benchmark.h>
#include <ov410/ovksuhf.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "simulator/tag_field.h"

namespace {

constexpr double kLeastTagsPerSecond = 20'000;
constexpr std::size_t kTagsInField = 10'000;
constexpr int kTagsToRead = 100'000;

double tags_per_second = 0;

void TagsToGetResult(benchmark::State& state) {
  const auto start = std::chrono::steady_clock::now();
  OVKSUHF_ReadEPC_Continuous();
  for (auto _ : state) {
    MSG message;
    WCHAR epc[UHF_RESULT_CAPACITY];
    GetMessageW(&message, nullptr, 0, 0);
    if (message.message != UHF_MSG_LONGDATA || !OVKSUHF_GET_RESULT(epc)) {
      return state.SkipWithError("The inventory ended.");
    }
  }
  const std::chrono::duration<double> time = std::chrono::steady_clock::now() - start;
  tags_per_second = state.iterations() / time.count();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(TagsToGetResult)->Iterations(kTagsToRead)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  using namespace ov410::simulator;
  benchmark::Initialize(&argc, argv);
  TheTagField().Place(std::vector(kTagsInField, TheTagField().At(0)));
  OVKSUHF_HWND(CreateWindowExW(0, u"static", u"", 0, 0, 0, 0, 0, {}, {}, {}, nullptr));
  if (OVKSUHF_PowerON() && OVKSUHF_Open()) benchmark::RunSpecifiedBenchmarks();
  OVKSUHF_PowerOFF();

  if (tags_per_second >= kLeastTagsPerSecond) return EXIT_SUCCESS;
  std::fprintf(stderr, "%.0f tags a second is below %.0f.\n", tags_per_second, kLeastTagsPerSecond);
  return EXIT_FAILURE;
}
