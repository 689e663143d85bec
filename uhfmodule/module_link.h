#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <utility>

#include "common/lock.h"
#include "common/stopwatch.h"
#include "uhfmodule/comm_port.h"
#include "uhfmodule/debug_log.h"
#include "uhfmodule/packet_reader.h"
#include "uhfmodule/protocol.h"

namespace ov410::uhfmodule {

// The conversation with the module. Its callers hold the library's lock.
//
// ReceivePackets and WaitCommandEnd run code of the application, and give up the lock for that. By
// the time they return, any export may have been called, and the link may have been closed.
class ModuleLink {
 public:
  class Listener {
   public:
    // Comes for every packet, of whatever type, before the call for its type if it has one.
    virtual void OnPacket() = 0;
    virtual void OnTag(const ModulePacket& packet) = 0;
    virtual void OnCommandEnd(Command command) = 0;

   protected:
    ~Listener() = default;
  };

  // The module's replies do not say whose they are, and its parameter registers exist once. So an
  // operation that depends on a reply claims the link, and fails if another one is in its wait.
  class Claim {
   public:
    explicit Claim(ModuleLink& link) : link_(link), granted_(!std::exchange(link.claimed_, true)) {}
    ~Claim() {
      if (granted_) link_.claimed_ = false;
    }
    Claim(const Claim&) = delete;
    Claim& operator=(const Claim&) = delete;

    explicit operator bool() const { return granted_; }

   private:
    ModuleLink& link_;
    const bool granted_;
  };

  ModuleLink(CriticalSection& lock, DebugLog& log, Listener& listener)
      : lock_(lock), log_(log), listener_(listener) {}

  bool Open(const WCHAR* port_name) { return port_.Open(port_name); }
  bool IsOpen() const { return port_.IsOpen(); }

  // No packet is dispatched after this, and the waits that are under way fail.
  void Close() { port_.Close(); }

  // These say whether everything went out. Unlike a control frame, a register frame first discards
  // the input that has not been read, and is followed by a pause of 1 ms.
  bool WriteRegister(Register address, std::uint32_t value);
  bool WriteRegisters(std::initializer_list<RegisterValue> values);  // Up to the first failure.
  bool StartCommand(Command command);
  bool SendControl(Control code);

  // Waits up to 2 s, and takes whatever arrives next for the response.
  std::optional<std::uint32_t> ReadRegister(Register address);

  // Reads what the port holds, and dispatches each complete packet.
  void ReceivePackets();

  // Dispatches packets and this thread's messages until a command ends, for up to 2 s. Gives the
  // successful access or register reply that came by then, if there was one.
  std::optional<ModulePacket> WaitCommandEnd();

 private:
  bool SendFrame(RegisterAccess access, Register address, std::uint32_t value);
  void DiscardInput();
  void DispatchPacket(const ModulePacket& packet);
  void KeepReply(const ModulePacket& packet);
  void LogNoise(const Noise& noise);

  CriticalSection& lock_;
  DebugLog& log_;
  Listener& listener_;

  CommPort port_;
  std::array<std::uint8_t, 8192> input_;
  PacketReader reader_;
  Stopwatch since_input_;  // Since a poll last brought bytes.

  bool claimed_ = false;
  bool answered_ = true;  // Whether the module has answered since the latest wait began.
  Command last_command_{};

  // The reader's items are numbered from 1. A wait goes by the numbers, so that it neither takes an
  // older packet for its answer nor disturbs a wait that it is nested in.
  std::uint64_t items_taken_ = 0;
  std::uint64_t last_end_number_ = 0;
  std::uint64_t last_reply_number_ = 0;
  std::optional<ModulePacket> last_reply_;
};

}  // namespace ov410::uhfmodule
