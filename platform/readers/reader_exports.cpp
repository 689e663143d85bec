// The exports for the 13.56 MHz readers and the smart module.

#include <ov410/ov410lib.h>

#include <functional>

#include "common/guarded.h"
#include "platform/readers/hf_reader.h"
#include "platform/readers/smart_module.h"

using namespace ov410;
using namespace ov410::platform;

namespace {

HfReader reader;
SmartModule smart_module;

// Calls a function of the reader that can fail, and gives 1 or 0.
template <typename Function, typename... Arguments>
int Try(Function function, const Arguments&... arguments) {
  return Guarded(false, [&] { return std::invoke(function, reader, arguments...); });
}

void CloseReader(const HfFamily& family) {
  Guarded([&] { reader.Close(family); });
}

}  // namespace

void OV410_RF_Status(WCHAR* status) { reader.CopyStatus(status); }

int OV410_RF1_Open() { return Try(&HfReader::Open, kRf1); }
void OV410_RF1_HWND(HWND window) { reader.SetWindow(window); }
void OV410_RF1_Close() { CloseReader(kRf1); }
void OV410_RF1_STOP() { Try(&HfReader::Stop, kRf1); }
int OV410_RF1_UID_Read() { return Try(&HfReader::ReadUid, kRf1); }
int OV410_RF1_Block_Read(int first, int last) {
  return Try(&HfReader::ReadBlocks, kRf1, first, last);
}
int OV410_RF1_Block_Write(int block, const WCHAR* data) {
  return Try(&HfReader::WriteBlock, kRf1, block, data);
}
void OV410_RF1_UID_Result(WCHAR* uid) { reader.CopyUid(uid); }
void OV410_RF1_Block_Result(WCHAR* data) { reader.CopyBlocks(data); }
int OV410_RF1_Block_Write_Ready() { return Try(&HfReader::PrepareWrite, kRf1); }
int OV410_RF1_Block_Write_End() { return Try(&HfReader::EndWrite, kRf1); }

int OV410_RF2_Open() { return Try(&HfReader::Open, kRf2); }
void OV410_RF2_HWND(HWND window) { reader.SetWindow(window); }
void OV410_RF2_Close() { CloseReader(kRf2); }
void OV410_RF2_STOP() { Try(&HfReader::Stop, kRf2); }
int OV410_RF2_UID_Read() { return Try(&HfReader::ReadUid, kRf2); }
int OV410_RF2_Block_Read(int first, int last) {
  return Try(&HfReader::ReadBlocks, kRf2, first, last);
}
int OV410_RF2_Block_Write(int block, const WCHAR* data) {
  return Try(&HfReader::WriteBlock, kRf2, block, data);
}
void OV410_RF2_UID_Result(WCHAR* uid) { reader.CopyUid(uid); }
void OV410_RF2_Block_Result(WCHAR* data) { reader.CopyBlocks(data); }
int OV410_RF2_Block_Stop() { return Try(&HfReader::WriteStopMark); }

int OV410_RF3_Open() { return Try(&HfReader::Open, kRf3); }
void OV410_RF3_HWND(HWND window) { reader.SetWindow(window); }
void OV410_RF3_Close() { CloseReader(kRf3); }
void OV410_RF3_STOP() { Try(&HfReader::Stop, kRf3); }
int OV410_RF3_UID_Read() { return Try(&HfReader::ReadUid, kRf3); }
int OV410_RF3_Block_Read(int first, int further) {
  return Try(&HfReader::ReadBlocks, kRf3, first, further);
}
int OV410_RF3_Block_Write(int block, const WCHAR* data) {
  return Try(&HfReader::WriteBlock, kRf3, block, data);
}
void OV410_RF3_UID_Result(WCHAR* uid) { reader.CopyUid(uid); }
void OV410_RF3_Block_Result(WCHAR* data) { reader.CopyBlocks(data); }
int OV410_RF3_Block_Write_Ready() { return Try(&HfReader::PrepareWrite, kRf3); }
int OV410_RF3_Block_Write_End() { return Try(&HfReader::EndWrite, kRf3); }
int OV410_RF3_Lock(int block) { return Try(&HfReader::LockBlock, block); }
int OV410_RF3_Block_Read_LOCK(int block, int further) {
  return Try(&HfReader::ReadBack, block, further);
}
void OV410_RF3_STOP_LOCK() {
  Guarded([] { reader.FinishLock(); });
}
void OV410_RF3_STOP_INTERNEL() { reader.Abandon(); }
void OV410_RF3_Status(WCHAR* status) { reader.CopyStatus(status); }

int OV410_RF1UHF_Open() { return Try(&HfReader::Open, kRf1Uhf); }
void OV410_RF1UHF_HWND(HWND window) { reader.SetWindow(window); }
void OV410_RF1UHF_Close() { CloseReader(kRf1Uhf); }
void OV410_RF1UHF_STOP() { Try(&HfReader::Stop, kRf1Uhf); }
int OV410_RF1UHF_UID_Read() { return Try(&HfReader::ReadUid, kRf1Uhf); }
int OV410_RF1UHF_Block_Read(int first, int last) {
  return Try(&HfReader::ReadBlocks, kRf1Uhf, first, last);
}
int OV410_RF1UHF_Block_Write(int block, const WCHAR* data) {
  return Try(&HfReader::WriteBlock, kRf1Uhf, block, data);
}
void OV410_RF1UHF_UID_Result(WCHAR* uid) { reader.CopyUid(uid); }
void OV410_RF1UHF_Block_Result(WCHAR* data) { reader.CopyBlocks(data); }

int OV410_RFSUHF_Open() { return Try(&HfReader::Open, kRfsUhf); }
void OV410_RFSUHF_HWND(HWND window) { reader.SetWindow(window); }
void OV410_RFSUHF_Close() { CloseReader(kRfsUhf); }
int OV410_RFSUHF_STOP() { return Try(&HfReader::Stop, kRfsUhf); }
int OV410_RFSUHF_UID_Read() { return Try(&HfReader::ReadUid, kRfsUhf); }
int OV410_RFSUHF_Block_Read(int first, int last) {
  return Try(&HfReader::ReadBlocks, kRfsUhf, first, last);
}
int OV410_RFSUHF_Block_Write(int block, const WCHAR* data) {
  return Try(&HfReader::WriteBlock, kRfsUhf, block, data);
}
void OV410_RFSUHF_UID_Result(WCHAR* uid) { reader.CopyUid(uid); }
void OV410_RFSUHF_Block_Result(WCHAR* data) { reader.CopyBlocks(data); }

int RF1356_SM_Read(HWND window) {
  return Guarded(false, [&] { return smart_module.Open(window); });
}
void RF1356_SM_ReadCMD() {
  Guarded([] { smart_module.RequestRead(); });
}
