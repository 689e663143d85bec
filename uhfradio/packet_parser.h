// Turns the packets of one tag operation into events, and keeps track of how the operation fares.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "common/bytes.h"
#include "common/host_packets.h"

namespace ov410::uhfradio {

struct RadioEvent {
  enum Kind {
    kTagFound,      // By an inventory. `data` is its PC word and EPC, and there are readings.
    kTagAddressed,  // By any other command. `data` is as above.
    kCommandDone,   // The tag has done what it was told.
    kDataRead,      // `data` is what was read.
    kSilentAnswer,  // The tag has answered with something that applications are not given.
    kCarrierSwitched,
    kAlarm,
  };

  Kind kind;
  ByteView data = {};  // Lasts for the call of the handler.
  std::uint8_t narrow_band_reading = 0;
  std::uint8_t wide_band_reading = 0;
};

// What one call of the host library has brought.
struct Round {
  std::optional<std::uint32_t> begin_time;
  std::optional<std::uint32_t> end_time;
  Bytes tag;  // The PC word and EPC of the last tag.
  bool access_seen = false;
  std::string error_text;
};

class PacketParser {
 public:
  using Handler = std::function<void(const RadioEvent&)>;

  explicit PacketParser(Handler handler) : handler_(std::move(handler)) {}

  void BeginRound() { round_ = {}; }

  // Ignores a packet that is too short for its fields, and one that runs past the buffer's end.
  void Parse(ByteView buffer);

  const Round& round() const { return round_; }

  // Whether there has been an error that another round cannot mend.
  bool failed() const { return failed_; }

  // Whether a tag has refused the command, so that not even this round need go on.
  bool refused() const { return refused_; }

 private:
  void Read(std::monostate) {}
  void Read(const CommandBeginPacket& packet);
  void Read(const CommandEndPacket& packet);
  void Read(const InventoryPacket& packet);
  void Read(const TagAccessPacket& packet);
  void Read(const CarrierPacket& packet);
  void Read(const EasAlarmPacket& packet);
  void ReadFailure(const TagAccessPacket& packet);

  void Fail(std::string text);
  void NoteSetback(std::string text);

  Handler handler_;
  Round round_;
  std::uint8_t command_ = 0;
  bool failed_ = false;
  bool refused_ = false;
};

}  // namespace ov410::uhfradio
