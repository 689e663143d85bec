// OV_UHF: finds out which UHF module is fitted, and forwards to the library that serves it.

#include <ov410/ov410lib.h>
#include <ov410/ov410uhf.h>
#include <ov410/ov_uhf.h>

#include "common/device/configuration.h"
#include "common/guarded.h"
#include "common/message_pump.h"
#include "uhfserial/backend.h"
#include "uhfserial/module_port.h"

using namespace ov410;
using namespace ov410::uhfserial;

#define FORWARD(...) OV410_CALL_BACKEND(backend, __VA_ARGS__)
#define FORWARD_TO_SERIAL(operation, ...)                                               \
  (OnSerialModule()                                                                     \
       ? backend.Call<decltype(OV410UHF_##operation)>(TEXT("") #operation, __VA_ARGS__) \
       : 0)

namespace {

UhfBackend backend;

bool OnSerialModule() { return backend.Is(kSerialLibrary); }

void SupplyModule() {
  OV410_SELSTUART(kUartToRfSlot);
  if (OV410_GetSysModule(module_value::kUhfOnStgp1) == 1) {
    OV410_STGP1_Ctl(kConfigureSupply);
    OV410_STGP1_Ctl(kSupplyOn);
  } else {
    OV410_UHP900_Power(1);
  }
}

// A front that was freed while its back end read on left that back end loaded, for its reading
// holds it, and open. Loaded again, the front takes it up, so that powering on or off reaches it.
void TakeUpLeftBackEnd() {
  backend.TakeUpIfOpen(kSerialLibrary) || backend.TakeUpIfOpen(kRadioLibrary);
}

int PowerOn() {
  SupplyModule();
  DispatchWaitingMessages();
  TakeUpLeftBackEnd();
  // With its port still open, the module would seem to be gone.
  if (OnSerialModule()) FORWARD(Close);
  Sleep(kModuleStartTime);
  if (ProbeUhfModule()) return backend.Load(kSerialLibrary);
  return backend.Load(kRadioLibrary) ? FORWARD(PowerON) : 0;
}

}  // namespace

int OV_UHF_PowerON() { return Guarded(0, PowerOn); }

int OV_UHF_PowerOFF() {
  return Guarded(0, [] {
    TakeUpLeftBackEnd();
    FORWARD(PowerOFF);
    return backend.Unload();
  });
}

int OV_UHF_Open() { return FORWARD(Open); }
int OV_UHF_Close() { return FORWARD(Close); }
int OV_UHF_IsOpen() { return FORWARD(IsOpen); }
int OV_UHF_HWND(HWND window) { return FORWARD(HWND, window); }
int OV_UHF_GET_RESULT(WCHAR* text) { return FORWARD(GET_RESULT, text); }
int OV_UHF_GetLibVersion(WCHAR* text) { return FORWARD(GetLibVersion, text); }
int OV_UHF_GET_ControlValue(int letter, WCHAR* text) {
  return FORWARD(GET_ControlValue, letter, text);
}

int OV_UHF_ReadUID(int mode) { return FORWARD(ReadUID, mode); }
int OV_UHF_ReadUID_TagSelect(int mode, const WCHAR* mask) {
  return FORWARD(ReadUID_TagSelect, mode, mask);
}
int OV_UHF_ReadEPC_Continuous() { return FORWARD(ReadEPC_Continuous); }
int OV_UHF_Stop() { return FORWARD(Stop); }

int OV_UHF_BankSelectRead(int bank, int pointer, int count, const WCHAR* password) {
  return FORWARD(BankSelectRead, bank, pointer, count, password);
}
int OV_UHF_BankSelectRead_TagSelect(int bank, int pointer, int count, const WCHAR* mask,
                                    const WCHAR* password) {
  return FORWARD(BankSelectRead_TagSelect, bank, pointer, count, mask, password);
}
int OV_UHF_BankSelectWrite(int bank, int pointer, const WCHAR* data, const WCHAR* password) {
  return FORWARD(BankSelectWrite, bank, pointer, data, password);
}
int OV_UHF_BankSelectWrite_TagSelect(int bank, int pointer, const WCHAR* data, const WCHAR* mask,
                                     const WCHAR* password) {
  return FORWARD(BankSelectWrite_TagSelect, bank, pointer, data, mask, password);
}

int OV_UHF_READ_USER_MEMORY(int address, int count) {
  return FORWARD_TO_SERIAL(READ_USER_MEMORY, address, count);
}
int OV_UHF_WRITE_USER_MEMORY(int address, const WCHAR* data) {
  return FORWARD_TO_SERIAL(WRITE_USER_MEMORY, address, data);
}
int OV_UHF_LOCK_USER_MEMORY(int address, int count) {
  return FORWARD_TO_SERIAL(LOCK_USER_MEMORY, address, count);
}

int OV_UHF_Lock(int kill, int access, int epc, int tid, int user, const WCHAR* password) {
  return FORWARD(Lock, kill, access, epc, tid, LowByte(user), password);
}
int OV_UHF_Lock_TagSelect(int kill, int access, int epc, int tid, int user, const WCHAR* password,
                          const WCHAR* mask) {
  return FORWARD(Lock_TagSelect, kill, access, epc, tid, LowByte(user), password, mask);
}
int OV_UHF_UnLock(int kill, int access, int epc, int tid, int user, const WCHAR* password) {
  return FORWARD(UnLock, kill, access, epc, tid, LowByte(user), password);
}
int OV_UHF_UnLock_TagSelect(int kill, int access, int epc, int tid, int user, const WCHAR* password,
                            const WCHAR* mask) {
  return FORWARD(UnLock_TagSelect, kill, access, epc, tid, LowByte(user), password, mask);
}
int OV_UHF_Permalock(int field, int locked, const WCHAR* password) {
  return FORWARD(Permalock, field, locked, password);
}
int OV_UHF_Permalock_TagSelect(int field, int locked, const WCHAR* password, const WCHAR* mask) {
  return FORWARD(Permalock_TagSelect, field, locked, password, mask);
}
int OV_UHF_TagKill(const WCHAR* password) { return FORWARD(TagKill, password); }
int OV_UHF_TagKill_TagSelect(const WCHAR* password, const WCHAR* mask) {
  return FORWARD(TagKill_TagSelect, password, mask);
}

int OV_UHF_SET_QValue(int q) { return FORWARD(SET_QValue, q); }
int OV_UHF_SET_PowerControl(int level) { return FORWARD(SET_PowerControl, level); }
int OV_UHF_SET_BuzzerOnOff(int on) { return FORWARD(SET_BuzzerOnOff, on); }
int OV_UHF_SET_Session(int session) { return FORWARD(SET_Session, session); }
int OV_UHF_SET_LBT_Time(int milliseconds) { return FORWARD(SET_LBT_Time, milliseconds); }
int OV_UHF_SET_LBT_CHState(int channels) { return FORWARD(SET_LBT_CHState, LowByte(channels)); }
int OV_UHF_SET_Timeout(int seconds) { return FORWARD(SET_ScanTime, seconds); }
int OV_UHF_SET_ContinueModeONOFF(int on) { return FORWARD(SET_ContinueModeONOff, on); }
int OV_UHF_SET_Default() { return FORWARD(SET_Default); }
