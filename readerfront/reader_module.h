#pragma once

#include <ov410/rfgate.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "common/bytes.h"
#include "readerfront/gen2_tag.h"

namespace ov410::readerfront {

// What the exports ask of a module; <ov410/rfgate.h> says what each operation means.
//
// Each default is the result for a module that does not serve the operation, and an object of this
// class itself stands for "no module". The exports have checked that no pointer is null.
class ReaderModule {
 public:
  virtual ~ReaderModule() = default;

  // ---- Identity and status ----

  virtual const char* ModuleText() const { return ""; }
  virtual bool IsConnected() { return false; }
  virtual bool IsPortOpen() { return false; }
  virtual HANDLE GetPortHandle() { return nullptr; }
  virtual std::optional<std::string> GetVersionText() { return std::nullopt; }
  virtual std::optional<std::string> GetChipVersion() { return std::nullopt; }
  virtual int GetTemperature() { return -1; }
  virtual bool GetStatus(ReaderStatusRecord& /*record*/) { return false; }

  // ---- Radio settings ----

  virtual bool SetPowerLevel(std::uint8_t /*level*/) { return false; }
  virtual int GetPowerLevel() { return -1; }

  virtual bool SetPower(bool /*on*/) { return false; }
  virtual bool SoftReset() { return false; }
  virtual void FrequencyHopping() {}
  virtual void FrequencyFix() {}
  virtual void FrequencyChg() {}
  virtual void FrequencyChgIndex(std::uint8_t /*index*/) {}
  virtual bool SetWritePowerLevel(std::uint8_t /*level*/) { return false; }
  virtual bool SetPortalIDsFilter(std::uint8_t /*filter*/) { return false; }
  virtual bool SetSensitivity(std::uint8_t /*value*/, int /*protocol*/) { return false; }
  virtual bool EnableClass1ChipChoice(std::uint8_t /*value*/) { return false; }
  virtual bool EnableOutputDelay(std::uint8_t /*value*/) { return false; }
  virtual bool EnablePulseShapingControl(std::uint8_t /*value*/) { return false; }

  virtual int SetFrequency(double /*start*/, double /*end*/, double /*step*/, int /*mode*/) {
    return 0;
  }
  virtual int SetGen2QValue(int /*q*/) { return 0; }
  virtual int GetGen2QValue() { return -1; }
  virtual void SetModulation(bool /*on*/) {}
  virtual int SetPlainCarrier(bool /*on*/) { return 0; }
  virtual bool WriteReaderRegister(int /*value*/) { return false; }

  virtual bool SetRegion(int /*region*/) { return false; }
  virtual int GetRegion() { return -1; }
  virtual int GetChannelCount(int /*region*/) { return -1; }
  virtual int SetChannel(int /*region*/, int /*channel*/, bool /*keep_channels*/) { return 0; }
  virtual void SetDwellTime(int /*milliseconds*/) {}
  virtual int GetDwellTime() { return -1; }
  virtual int SetContinueMode(bool /*on*/) { return 0; }
  virtual int SetCarrierWave(bool /*on*/) { return 0; }

  // ---- Reading tags ----

  virtual bool ReadPortalID(TagCallback, int /*parameter*/) { return false; }
  virtual bool ReadPortalIDHWND(HWND, int /*parameter*/) { return false; }
  virtual bool SelectReadPortalID(TagCallback, ByteView /*mask*/, int /*parameter*/) {
    return false;
  }
  virtual bool ReadMultiPortalID(TagCallback, HWND, int /*protocols*/) { return false; }
  virtual bool StopPortalID() { return false; }
  virtual bool Stop() { return false; }
  virtual void TagIDMessageReturn(BYTE* /*buffer*/) {}
  virtual void SetDuplicationCheck(int /*on*/) {}
  virtual int GetDuplicationCheck() { return 0; }
  virtual bool ReadUserDataThread(TagCallback) { return false; }
  virtual bool StopUserDataThread() { return false; }

  // ---- Tag memory, passwords, lock and kill ----

  virtual bool WriteID(const BYTE* /*record*/, bool /*long_id*/) { return false; }
  virtual bool ReadID(BYTE* /*record*/, int& /*long_id*/) { return false; }
  virtual bool WriteUserData(const BYTE* /*record*/, int /*length*/) { return false; }
  virtual bool ReadUserData(BYTE* /*record*/, int /*length*/) { return false; }
  virtual bool WriteTagMemory(TagAddress, ByteView /*data*/) { return false; }
  virtual bool ReadTagMemory(TagAddress, std::span<BYTE> /*buffer*/) { return false; }

  // Fills the buffer from the PC word on.
  virtual bool ReadEpcForSelection(std::span<BYTE> /*buffer*/) { return false; }

  // The address is that of a password or, for reading, of the TID.
  virtual int ReadCode(TagAddress, BYTE* /*code*/) { return -1; }
  virtual bool WriteCode(TagAddress, const Password&) { return false; }

  // The area is the EPC or the user memory.
  virtual bool ChangeLock(LockArea, LockAction, const Password&) { return false; }
  virtual bool LockTagMemory(const FrontLockRequest&, const Password&) { return false; }
  virtual bool KillTag(const Password&) { return false; }

  virtual bool WriteData(int /*address*/, ByteView /*data*/) { return false; }
  virtual bool ReadData(const BYTE* /*id*/, bool /*long_id*/, std::span<BYTE> /*buffer*/) {
    return false;
  }
  virtual bool ReadAddressUserData(BYTE /*address*/, std::span<BYTE> /*buffer*/) { return false; }
  virtual bool ReadNBlockData(BYTE /*first*/, BYTE /*count*/, BYTE* /*buffer*/, BYTE& /*length*/) {
    return false;
  }
  virtual bool LockByte(std::uint8_t /*value*/) { return false; }
  virtual bool LockBlock(std::uint8_t /*value*/) { return false; }
  virtual bool WriteUserMemory(const BYTE* /*data*/, int /*block*/) { return false; }
  virtual bool LockMemoryBank(std::uint8_t /*bank*/, const Password&) { return false; }
  virtual bool AppToReader(std::span<BYTE> /*bytes*/, TagCallback) { return false; }
  virtual bool ReaderToApp(std::span<BYTE> /*buffer*/, int& /*length*/) { return false; }
};

}  // namespace ov410::readerfront
