/*
 * Feeds arbitrary reader answers byte by byte to TakeAnswerByte and checks the sizes of the
 * collected texts and their agreement with the reports. One state serves the whole input and is
 * armed again whenever a reaction asks for more than listening.
 */
#include <iterator>
#include <string_view>

#include "platform/readers/hf_answers.h"
#include "tests/fuzz/fuzz.h"

using namespace ov410::platform;
using ov410::fuzz::Require;

// The first bytes choose the family, the operation and the blocks; the reader sends the rest.
OV410_FUZZ_TARGET(input) {
  constexpr const HfFamily* kFamilies[] = {&kRf1, &kRf2, &kRf3, &kRf1Uhf, &kRfsUhf};
  constexpr int kModeCount = static_cast<int>(HfMode::kIdle) + 1;
  if (input.size() < 4) return;
  const HfDialect& dialect = kFamilies[input[0] % std::size(kFamilies)]->dialect;
  const auto mode = static_cast<HfMode>(input[1] % kModeCount);
  HfReaderState state;
  state.Expect(mode);
  state.range = {input[2], input[3]};
  // With range bytes 2 and 5, a dialect that frames its answers must give 5 + 1 = 6 blocks, any
  // other 5 - 2 + 1 = 4.
  const int blocks = input[3] - (dialect.frames_answers ? 0 : input[2]) + 1;

  for (const std::uint8_t byte : input.subspan(4)) {
    const HfReaction reaction = TakeAnswerByte(state, dialect, byte);
    Require(state.uid_text.size() <= 255 && state.block_text.size() <= 255);
    Require(state.lock_count <= 6);
    if (reaction.report && reaction.report->status == HfStatus::kUid) {
      Require(mode == HfMode::kUid && state.uid_text == reaction.report->text);
    }
    if (reaction.report && reaction.report->status == HfStatus::kBlocksRead) {
      Require(std::ssize(std::u16string_view(state.block_text.c_str())) == 8 * blocks);
    }
    if (reaction.step != HfReaction::kListen) state.Expect(mode);
  }
}
