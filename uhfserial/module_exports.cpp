// The exports of OV410UHF. Each serves the serial module, or the radio library where that has taken
// its place.

#include <ov410/ov410lib.h>
#include <ov410/ov410uhf.h>

#include "common/battery.h"
#include "common/guarded.h"
#include "common/text.h"
#include "uhfserial/backend.h"
#include "uhfserial/commands.h"
#include "uhfserial/module_port.h"
#include "uhfserial/serial_module.h"

using namespace ov410;
using namespace ov410::uhfserial;
using namespace ov410::uhfserial::commands;

#define FORWARD(...) OV410_CALL_BACKEND(fallback, __VA_ARGS__)

namespace {

constexpr WideView kLibraryVersion = TEXT("0852");

void CALLBACK BatteryTimerProc(HWND, UINT, UINT_PTR, DWORD);

UhfBackend fallback;
SerialModule serial(BatteryTimerProc);

void CALLBACK BatteryTimerProc(HWND, UINT, UINT_PTR, DWORD) {
  Guarded([] { serial.OnBatteryTimer(); });
}

bool OnRadio() { return fallback.Is(kRadioLibrary); }

int SwitchSupply(int sub_code) {
  OV410_STGP1_Ctl(kConfigureSupply);
  return OV410_STGP1_Ctl(sub_code);
}

int UhfPowerOn() {
  serial.Close();  // The probe needs the port.
  OV410_SELSTUART(kUartToRfSlot);
  SwitchSupply(kSupplyOn);
  Sleep(kModuleStartTime);
  if (!ProbeUhfModule()) return fallback.Load(kRadioLibrary) ? FORWARD(PowerON) : 0;
  fallback.Unload();
  return 1;
}

int UhfPowerOff() {
  serial.Close();
  if (!OnRadio()) return SwitchSupply(kSupplyOff);
  FORWARD(PowerOFF);
  return fallback.Unload();
}

// Builds a command from the arguments and executes it.
template <typename Build, typename... Arguments>
int Run(Build build, Arguments... arguments) {
  return Guarded(false, [&] { return serial.Execute(build(arguments...)); });
}

int QueryInto(WCHAR* text, int letter) {
  const auto answer = serial.Query(letter);
  CopyText(answer.value_or(TEXT("")), text, OV410UHF_TEXT_CAPACITY);
  return answer.has_value();
}

int TakeResultInto(WCHAR* text) {
  const WideString result = serial.link().TakeResult();
  CopyText(result, text, OV410UHF_TEXT_CAPACITY);
  return !result.empty();
}

}  // namespace

// ---- Power, opening and results ----

int OV410UHF_PowerON() { return Guarded(0, UhfPowerOn); }
int OV410UHF_PowerOFF() { return Guarded(0, UhfPowerOff); }
int OV410UHF_PowerOnInit() { return 1; }
int CheckBattery() { return BatteryPercent(); }

int OV410UHF_Open() {
  return OnRadio() ? FORWARD(Open) : Guarded(false, [] { return serial.Open(); });
}
int OV410UHF_Close() {
  if (OnRadio()) return FORWARD(Close);
  Guarded([] { serial.Close(); });
  return 0;
}
int OV410UHF_IsOpen() { return OnRadio() ? FORWARD(IsOpen) : serial.link().IsOpen(); }

int OV410UHF_HWND(HWND window) {
  if (OnRadio()) return FORWARD(HWND, window);
  serial.link().SetWindow(window);
  return 1;
}
int OV410UHF_GET_RESULT(WCHAR* text) {
  return OnRadio() ? FORWARD(GET_RESULT, text) : TakeResultInto(text);
}

int OV410UHF_GetLibVersion(WCHAR* text) {
  if (OnRadio()) return FORWARD(GetLibVersion, text);
  CopyText(kLibraryVersion, text, kLibraryVersion.size() + 1);
  return 0;
}
int OV410UHF_GET_ControlValue(int letter, WCHAR* text) {
  if (OnRadio()) return FORWARD(GET_ControlValue, letter, text);
  return Guarded(0, [&] { return QueryInto(text, letter); });
}
int OV410UHF_GetFirmwareVersion(WCHAR* text) { return OV410UHF_GET_ControlValue('v', text) != 0; }

// ---- Inventory ----

int OV410UHF_ReadUID(int mode) {
  return OnRadio() ? FORWARD(ReadUID, mode) : Run(ReadUid, mode, nullptr, serial.continue_mode());
}
int OV410UHF_ReadUID_TagSelect(int mode, const WCHAR* mask) {
  return OnRadio() ? FORWARD(ReadUID_TagSelect, mode, mask)
                   : Run(ReadUid, mode, mask, serial.continue_mode());
}
int OV410UHF_ReadEPC_Continuous() {
  return OnRadio() ? FORWARD(ReadEPC_Continuous) : Run(ReadContinuously);
}
int OV410UHF_Stop() { return OnRadio() ? FORWARD(Stop) : serial.Stop(); }

int OV410UHF_ReadEPC(int mode) { return Run(ReadEpc, mode); }
int OV410UHF_MultiTagRead_Gen1() { return Run(ReadGen1Tags); }
int OV410UHF_OneTagRead_Gen1() { return Run(ReadOneGen1Tag); }
int OV410UHF_TEST(int flag) { return Run(Test, flag); }

// ---- Tag memory ----

int OV410UHF_READ_USER_MEMORY(int address, int count) {
  return OnRadio() ? 0 : Run(ReadUserMemory, address, count);
}
int OV410UHF_WRITE_USER_MEMORY(int address, const WCHAR* data) {
  return OnRadio() ? 0 : Run(WriteUserMemory, address, data);
}
int OV410UHF_LOCK_USER_MEMORY(int address, int count) {
  return OnRadio() ? 0 : Run(LockUserMemory, address, count);
}

int OV410UHF_BankSelectRead(int bank, int pointer, int count, const WCHAR* password) {
  return OnRadio() ? FORWARD(BankSelectRead, bank, pointer, count, password)
                   : Run(ReadBank, bank, pointer, count, nullptr, password);
}
int OV410UHF_BankSelectRead_TagSelect(int bank, int pointer, int count, const WCHAR* mask,
                                      const WCHAR* password) {
  return OnRadio() ? FORWARD(BankSelectRead_TagSelect, bank, pointer, count, mask, password)
                   : Run(ReadBank, bank, pointer, count, mask, password);
}
int OV410UHF_BankSelectWrite(int bank, int pointer, const WCHAR* data, const WCHAR* password) {
  return OnRadio() ? FORWARD(BankSelectWrite, bank, pointer, data, password)
                   : Run(WriteBank, bank, pointer, data, nullptr, password);
}
int OV410UHF_BankSelectWrite_TagSelect(int bank, int pointer, const WCHAR* data, const WCHAR* mask,
                                       const WCHAR* password) {
  return OnRadio() ? FORWARD(BankSelectWrite_TagSelect, bank, pointer, data, mask, password)
                   : Run(WriteBank, bank, pointer, data, mask, password);
}

// ---- Lock and kill ----

int OV410UHF_Lock(int kill, int access, int epc, int tid, int user, const WCHAR* password) {
  return OnRadio() ? FORWARD(Lock, kill, access, epc, tid, LowByte(user), password)
                   : Run(LockFields, FieldFlags{kill, access, epc, tid, user}, password, nullptr);
}
int OV410UHF_Lock_TagSelect(int kill, int access, int epc, int tid, int user, const WCHAR* password,
                            const WCHAR* mask) {
  return OnRadio() ? FORWARD(Lock_TagSelect, kill, access, epc, tid, LowByte(user), password, mask)
                   : Run(LockFields, FieldFlags{kill, access, epc, tid, user}, password, mask);
}
int OV410UHF_UnLock(int kill, int access, int epc, int tid, int user, const WCHAR* password) {
  return OnRadio() ? FORWARD(UnLock, kill, access, epc, tid, LowByte(user), password)
                   : Run(UnlockFields, FieldFlags{kill, access, epc, tid, user}, password, nullptr);
}
int OV410UHF_UnLock_TagSelect(int kill, int access, int epc, int tid, int user,
                              const WCHAR* password, const WCHAR* mask) {
  return OnRadio()
             ? FORWARD(UnLock_TagSelect, kill, access, epc, tid, LowByte(user), password, mask)
             : Run(UnlockFields, FieldFlags{kill, access, epc, tid, user}, password, mask);
}
int OV410UHF_Permalock(int field, int locked, const WCHAR* password) {
  return OnRadio() ? FORWARD(Permalock, field, locked, password)
                   : Run(Permalock, field, locked, password, nullptr);
}
int OV410UHF_Permalock_TagSelect(int field, int locked, const WCHAR* password, const WCHAR* mask) {
  return OnRadio() ? FORWARD(Permalock_TagSelect, field, locked, password, mask)
                   : Run(Permalock, field, locked, password, mask);
}
int OV410UHF_TagKill(const WCHAR* password) {
  return OnRadio() ? FORWARD(TagKill, password) : Run(Kill, password, nullptr);
}
int OV410UHF_TagKill_TagSelect(const WCHAR* password, const WCHAR* mask) {
  return OnRadio() ? FORWARD(TagKill_TagSelect, password, mask) : Run(Kill, password, mask);
}

int OV410UHF_HITACHI_Read_Lock(int, int, int, const WCHAR* password) {
  return Run(ChipReadLock, password);
}
int OV410UHF_HITACHI_GET_SYSINFO() { return Run(ChipSystemInfo); }

// ---- Settings ----

int OV410UHF_SET_ContinueModeONOff(int on) {
  if (OnRadio()) return FORWARD(SET_ContinueModeONOff, on);
  serial.set_continue_mode(IsSet(on));
  return Run(SetContinueMode, on);
}
int OV410UHF_SET_QValue(int q) { return OnRadio() ? FORWARD(SET_QValue, q) : Run(SetQ, q); }
int OV410UHF_SET_LBT_CHState(int channels) {
  return OnRadio() ? FORWARD(SET_LBT_CHState, LowByte(channels)) : Run(SetLbtChannels, channels);
}
int OV410UHF_SET_LBT_Time(int milliseconds) {
  return OnRadio() ? FORWARD(SET_LBT_Time, milliseconds) : Run(SetLbtTime, milliseconds);
}
int OV410UHF_SET_Default() { return OnRadio() ? FORWARD(SET_Default) : Run(SetDefaults); }
int OV410UHF_SET_Session(int session) {
  return OnRadio() ? FORWARD(SET_Session, session) : Run(SetSession, session);
}
int OV410UHF_SET_ScanTime(int seconds) {
  return OnRadio() ? FORWARD(SET_ScanTime, seconds) : Run(SetScanTime, seconds);
}
int OV410UHF_SET_PowerControl(int level) {
  return OnRadio() ? FORWARD(SET_PowerControl, level) : Run(SetPower, level);
}

int OV410UHF_SET_Hopping(int band) { return OnRadio() ? 0 : Run(SetHopping, band); }
int OV410UHF_SET_HoppingONOFF(int on) { return OnRadio() ? 0 : Run(SwitchHopping, on); }
int OV410UHF_SET_CHNumber(int channel) { return OnRadio() ? 0 : Run(SetChannel, channel); }
int OV410UHF_SET_BuzzerOnOff(int on) { return OnRadio() ? 0 : Run(SwitchBuzzer, on); }
