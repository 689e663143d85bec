// The exports for power, connection, status and the radio's settings.

#include <ov410/rfgate.h>

#include "common/guarded.h"
#include "readerfront/module_memory.h"
#include "readerfront/serve.h"

using namespace ov410;
using namespace ov410::readerfront;

namespace {

constexpr const char* kNoText = nullptr;

int AskPowerProgram(UINT request) {
  const HWND window = FindWindowW(nullptr, TEXT("RfPowerDemon"));
  return window ? PostMessageW(window, request, 0, 0) : 0;
}

}  // namespace

// ---- Power and connection ----

int rfPowerON() { return AskPowerProgram(RF_MSG_POWERON); }

int rfPowerOFF() { return AskPowerProgram(RF_MSG_POWEROFF); }

int rfIsPower() { return Guarded(0, IsModulePowered); }

void rfSetProtocol(int code) {
  Guarded([=] { Front().SelectProtocol(code); });
}

int rfConnection() { return Front().Connect(); }

void rfDisConnection() {
  Guarded([] { Front().DisconnectModule(); });
}

int rfIsConnection() { return Serve(&ReaderModule::IsConnected); }

int rfIsPort() { return Serve(&ReaderModule::IsPortOpen); }

HANDLE rfGetPortHandle() { return Serve(&ReaderModule::GetPortHandle); }

// ---- Identity and status ----

const char* rfGetApiVersion() { return "Rev 3.09"; }

const char* rfGetModuleVersion() { return Serve(&ReaderModule::ModuleText); }

const char* rfGetFirmwareVersion(char* buffer) {
  return Guarded(kNoText, [=] { return Front().GetFirmwareVersion(buffer); });
}

const char* rfGetChipVersion() {
  return Guarded(kNoText, [] { return Front().GetChipVersion(); });
}

int rfGetTemperature() { return Serve(&ReaderModule::GetTemperature); }

int rfGetReaderStatus(ReaderStatusRecord* record) {
  return record && Serve(&ReaderModule::GetStatus, *record);
}

// ---- Radio settings ----

int rfSetPowerLevel(int level) { return Serve(&ReaderModule::SetPowerLevel, level); }

int rfGetPowerLevel() { return Serve(&ReaderModule::GetPowerLevel); }

int rfSetPower(int on) { return Serve(&ReaderModule::SetPower, on); }

int rfSoftReset(int /*unused*/) { return Serve(&ReaderModule::SoftReset); }

void rfFrequencyHopping() { Serve(&ReaderModule::FrequencyHopping); }

void rfFrequencyFix() { Serve(&ReaderModule::FrequencyFix); }

void rfFrequencyChg() { Serve(&ReaderModule::FrequencyChg); }

void rfFrequencyChgIndex(int index) { Serve(&ReaderModule::FrequencyChgIndex, index); }

int rfSetWritePowerLevel(int level) { return Serve(&ReaderModule::SetWritePowerLevel, level); }

int rfSetPortalIDsFilter(int filter) { return Serve(&ReaderModule::SetPortalIDsFilter, filter); }

int rfSetSensitivity(int value) { return rfSetMultiSensitivity(value, 0); }

int rfSetMultiSensitivity(int value, int protocol) {
  return Serve(&ReaderModule::SetSensitivity, value, protocol);
}

int rfEnableClass1ChipChoice(int value) {
  return Serve(&ReaderModule::EnableClass1ChipChoice, value);
}

int rfEnableOutputDelay(int value) { return Serve(&ReaderModule::EnableOutputDelay, value); }

int rfEnablePulseShapingControl(int value) {
  return Serve(&ReaderModule::EnablePulseShapingControl, value);
}

int rfCfgSetFrequency(double start, double end, double step, int mode) {
  return Serve(&ReaderModule::SetFrequency, start, end, step, mode);
}

int rfCfgSetGen2QValue(int q) { return Serve(&ReaderModule::SetGen2QValue, q); }

int rfCfgGetGen2QValue() { return Serve(&ReaderModule::GetGen2QValue); }

void rfCfgModulation(int on) { Serve(&ReaderModule::SetModulation, on); }

int rfCfgNoModulation(int on) { return Serve(&ReaderModule::SetPlainCarrier, on); }

int rfWriteReaderRegister(int value) { return Serve(&ReaderModule::WriteReaderRegister, value); }

int rfCfgSetRegion(int region) { return Serve(&ReaderModule::SetRegion, region); }

int rfCfgGetRegion() { return Serve(&ReaderModule::GetRegion); }

int rfCfgGetRegionChCount(int region) { return Serve(&ReaderModule::GetChannelCount, region); }

void rfCfgSetDwellTime(int milliseconds) { Serve(&ReaderModule::SetDwellTime, milliseconds); }

int rfCfgGetDwellTime() { return Serve(&ReaderModule::GetDwellTime); }

int rfCfgSetContinueMode(int on) { return Serve(&ReaderModule::SetContinueMode, on); }

int rfCfgCarrierWave(int on) { return Serve(&ReaderModule::SetCarrierWave, on); }

int rfCfgSetChannel(int region, int channel, int keep_channels) {
  return Serve(&ReaderModule::SetChannel, region, channel, keep_channels);
}
