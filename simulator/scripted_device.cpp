/*
 * Checks the host's bytes one by one against the script. After each byte the next step is tried
 * first and then the standing rules, and at most one of them answers. One write can thus trigger
 * several replies, and a request split over several writes is still found.
 */
#include "simulator/scripted_device.h"

#include <utility>

namespace ov410::simulator {

std::shared_ptr<ScriptedDevice> ScriptedDevice::AttachTo(int number) {
  auto device = std::make_shared<ScriptedDevice>();
  wince::control::AttachDevice(number, device);
  return device;
}

void ScriptedDevice::Expect(Bytes request, Bytes reply, DWORD delay) {
  const auto lock = LockDevice();
  steps_.push_back({std::move(request), std::move(reply), delay});
}

void ScriptedDevice::Always(Bytes request, Bytes reply, DWORD delay) {
  const auto lock = LockDevice();
  // Added at the front because OnReceive takes the first rule that fits.
  standing_rules_.push_front({std::move(request), std::move(reply), delay});
}

bool ScriptedDevice::Finished() const {
  const auto lock = LockDevice();
  return steps_.empty();
}

std::vector<ScriptedDevice::Write> ScriptedDevice::TakeWrites() {
  const auto lock = LockDevice();
  return std::exchange(writes_, {});
}

Bytes ScriptedDevice::TakeWritten() {
  Bytes written;
  for (const Write& write : TakeWrites()) Append(written, write.bytes);
  return written;
}

void ScriptedDevice::OnReceive(ByteView bytes) {
  writes_.push_back({{bytes.begin(), bytes.end()}, GetTickCount()});
  for (const std::uint8_t byte : bytes) {
    unmatched_.push_back(byte);
    if (!steps_.empty() && Answer(steps_.front())) {
      steps_.pop_front();
      continue;
    }
    for (const Rule& rule : standing_rules_) {
      if (Answer(rule)) break;
    }
  }
}

bool ScriptedDevice::Answer(const Rule& rule) {
  // Only the end has to fit: after 00 01 02 a request of 01 02 is answered, and the stray 00 is
  // dropped with it.
  if (!AsText(unmatched_).ends_with(AsText(rule.request))) return false;
  unmatched_.clear();
  SendAfter(rule.delay, rule.reply);
  return true;
}

}  // namespace ov410::simulator
