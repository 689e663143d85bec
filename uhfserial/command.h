// A command for the serial UHF module: its payload, and what must hold before it is sent.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/bytes.h"

namespace ov410::uhfserial {

inline constexpr std::string_view kLowBattery = "Insufficient PDA Power";

// What the gates look at.
struct Conditions {
  int firmware = 0;
  int battery_percent = 0;
};

// Built in one expression: the arguments in their order on the wire, the gates in the order in
// which they are tested.
class Command {
 public:
  enum Class : char { kTagOperation = 0x60, kSetting = 'l', kQuery = 'm' };

  // What the driver does once the frame has gone out.
  enum Sequel { kNothing, kWatchBattery, kPause, kPauseAndConfirm };

  // Only the low byte of `letter` counts. A setting is confirmed; nothing follows the others.
  Command(Class command_class, int letter);

  // ---- Arguments, each of which goes behind a blank ----

  Command& Character(int character);  // The low byte.
  Command& Decimal(DWORD number);
  Command& Word(unsigned word);  // Four hexadecimal digits.

  // Text that is null, empty or not hexadecimal makes the command malformed.
  Command& HexText(const WCHAR* text);

  // ---- Gates ----

  Command& NeedsBattery();
  Command& NeedsFirmware(int level);

  // Refuses with "Memory Overrun" unless `in_range` holds and the firmware has that level.
  Command& NeedsMemory(bool in_range, int firmware_level = 0);

  // Refuses without a word.
  Command& Needs(bool within_limit);

  Command& Then(Sequel sequel);

  // Nothing for a command that is malformed or too long for a frame.
  std::optional<Bytes> Frame() const;

  // The text of the first gate that fails, which may be empty; nothing if all pass.
  std::optional<std::string_view> Refusal(const Conditions& conditions) const;

  Sequel sequel() const { return sequel_; }

 private:
  struct Gate {
    bool arguments_pass;
    Conditions minimum;
    std::string_view refusal;
  };

  Command& Argument(std::string_view text);
  Command& Add(const Gate& gate);

  std::string payload_;
  bool malformed_ = false;
  std::vector<Gate> gates_;
  Sequel sequel_;
};

}  // namespace ov410::uhfserial
