#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>

#include "common/bytes.h"
#include "simulator/tag_field.h"
#include "wince/control/serial_device.h"

namespace ov410::simulator {

// A KWAN-210 UHF reader module on a serial port, looking at TheTagField().
//
// It answers a register read at once, and runs commands one after another. Every living tag answers
// every inventory, whatever Q, target, power and channels are set.
class KwanModule final : public wince::control::SerialDevice {
 public:
  // In milliseconds. All other commands take no time.
  static constexpr DWORD kInventoryTime = 20;
  static constexpr DWORD kAccessTime = 5;
  // How often a longer round reports the field's tags again.
  static constexpr DWORD kTagReportInterval = 1;

  // Makes a module and puts it behind COM<number>.
  static std::shared_ptr<KwanModule> AttachTo(int number);

  // At first 1.5.0.
  void SetVersion(unsigned major, unsigned minor, unsigned patch);

  // No tag answers the next so many reads, writes, locks or kills.
  void MissAccesses(int count);

  // Makes each inventory round last that long. A round longer than kInventoryTime reports the
  // field's tags every kTagReportInterval while it runs, as in a crowd of tags, and at its end.
  void SetInventoryTime(DWORD milliseconds);

  // The tag packets sent so far.
  std::size_t tags_reported() const;

  // A register that has never been written holds 0.
  std::uint32_t RegisterValue(std::uint16_t address) const;

  // The host's frames since the last time, such as "903? 903=0 #16 abort reset": a register read, a
  // write (both in hexadecimal), a command (in decimal), and the two control frames.
  std::string TakeTrace();

 private:
  using Registers = std::map<std::uint32_t, std::uint32_t>;

  void OnOpen() override { frame_.clear(); }
  void OnReceive(ByteView bytes) override;
  void OnFrame(ByteView frame);
  void OnControl(std::uint8_t code);
  void Trace(const std::string& entry);

  void BeginNextCommand();
  void EndCommand();
  void ReportTagsDuringRound(unsigned aborts, DWORD time_left);
  Bytes InventoryPackets();
  Bytes Perform(std::uint32_t command);
  Bytes PerformAccess(std::uint32_t command);
  TagAccess AccessTag(std::uint32_t command);

  std::uint32_t version_ = 0x01'005'000;
  Registers registers_;
  Registers bypass_registers_;
  Registers oem_registers_;  // These alone survive a reset.

  Bytes frame_;
  std::deque<std::uint32_t> commands_;  // The first one is running.
  unsigned aborts_ = 0;
  DWORD inventory_time_ = kInventoryTime;
  std::size_t tags_reported_ = 0;
  int accesses_to_miss_ = 0;
  std::string trace_;
};

}  // namespace ov410::simulator
