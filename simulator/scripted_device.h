#pragma once

#include <deque>
#include <memory>
#include <vector>

#include "common/bytes.h"
#include "wince/control/serial_device.h"

namespace ov410::simulator {

// A serial device that answers from a script, and keeps all that the host writes.
//
// A request is matched once the bytes written since the last match end with it, however the host
// splits its writes. The reply comes after the delay; with none, as soon as the host waits.
class ScriptedDevice final : public wince::control::SerialDevice {
 public:
  struct Write {
    Bytes bytes;
    DWORD tick_count;
  };

  // Makes a device and puts it behind COM<number>.
  static std::shared_ptr<ScriptedDevice> AttachTo(int number);

  // Adds a step. Steps are taken once each, in the order in which they were added.
  void Expect(Bytes request, Bytes reply, DWORD delay = 0);

  // Answers the request whenever it is not the next step's. The latest such rule wins.
  void Always(Bytes request, Bytes reply, DWORD delay = 0);

  // Whether every step has been taken.
  bool Finished() const;

  // What the host has written since either was last asked: write by write, or in one piece.
  std::vector<Write> TakeWrites();
  Bytes TakeWritten();

 private:
  struct Rule {
    Bytes request;
    Bytes reply;
    DWORD delay;
  };

  void OnReceive(ByteView bytes) override;
  bool Answer(const Rule& rule);

  std::deque<Rule> steps_;
  std::deque<Rule> standing_rules_;
  Bytes unmatched_;
  std::vector<Write> writes_;
};

}  // namespace ov410::simulator
