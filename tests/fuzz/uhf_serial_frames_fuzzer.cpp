#include <algorithm>

#include "tests/fuzz/fuzz.h"
#include "uhfserial/frame.h"
#include "uhfserial/reply.h"

using namespace ov410;
using namespace ov410::uhfserial;
using fuzz::Require;

namespace {

std::vector<Reply> Decode(FrameCollector& collector, ByteView stream) {
  std::vector<Reply> replies;
  for (const std::uint8_t byte : stream) {
    collector.Add(byte);
    while (const auto frame = collector.Next()) {
      Require(frame->size() <= kLongestFrame);
      replies.push_back(ParseReply(*frame));
      Require(replies.back().text.size() <= Reply::kMaxText);
    }
  }
  return replies;
}

}  // namespace

// Whatever came before costs at most the next two frames, and a tag then arrives whole, with any
// length byte and check byte. Its text holds no 7E or 7D, as the module's texts hold none.
OV410_FUZZ_TARGET(input) {
  FrameCollector collector;
  Decode(collector, input);
  Decode(collector, kPingReply);
  Decode(collector, kPingReply);

  Bytes payload = {0xA0};
  for (const std::uint8_t byte : input.first(std::min(input.size(), kMaxHostPayload - 1))) {
    if (byte != 0x00 && byte != 0x7D && byte != 0x7E) payload.push_back(byte);
  }
  const auto replies = Decode(collector, EncodeFrame(payload));
  Require(replies.size() == 1 && replies[0].kind == Reply::kLongData);
  Require(replies[0].text == AsText(payload).substr(1));
}
