#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>

#include "common/bytes.h"
#include "common/lock.h"
#include "platform/readers/hf_answers.h"
#include "platform/readers/hf_family.h"
#include "platform/readers/listening_port.h"

namespace ov410::platform {

// The driver of all five families of 13.56 MHz readers. An operation takes the steps of the family
// that it is given; answers are read in the dialect of the family that was opened last.
//
// The lock is never held across a wait, so the read thread goes on handling bytes meanwhile.
class HfReader {
 public:
  HfReader();

  // ---- The port, stopping and results: hf_reader.cpp ----

  bool Open(const HfFamily& family);
  void Close(const HfFamily& family);
  void SetWindow(HWND window);

  // Gives false only if the family's stop is a command, and that could not be written.
  bool Stop(const HfFamily& family);

  // Ends the operation without touching the reader or the port.
  void Abandon();

  void CopyUid(WCHAR* buffer);
  void CopyBlocks(WCHAR* buffer);
  void CopyStatus(WCHAR* buffer);

  // ---- Operations, which say whether they have been started: hf_operations.cpp ----

  bool ReadUid(const HfFamily& family);
  bool ReadBlocks(const HfFamily& family, int first, int last);
  bool PrepareWrite(const HfFamily& family);
  bool WriteBlock(const HfFamily& family, int block, const WCHAR* data);
  bool EndWrite(const HfFamily& family);

  bool WriteStopMark();  // RF2 only.

  // RF3 only.
  bool LockBlock(int block);
  bool ReadBack(int block, int further_blocks);
  void FinishLock();

 private:
  using Sequel = ListeningPort::Sequel;

  // Waits that long, and gives false if the port is being closed.
  using Wait = std::function<bool(DWORD)>;

  // Called with the lock held, which each is handed.
  void Reset(const Lock& held, HfMode mode);
  void Begin(const Lock& held, HfMode mode);
  bool Request(const Lock& held, HfMode mode, ByteView command);
  bool RequestBlocks(const Lock& held, HfMode mode, BlockRange range);
  bool RequestLock(const Lock& held, std::uint8_t block);
  Sequel OnByte(const Lock& held, std::uint8_t byte);
  Sequel TakeStep(const Lock& held, HfReaction::Step step);
  Sequel UnlessSuperseded(const Lock& held, std::function<void(const Wait&)> first,
                          std::function<void(const Lock&)> then);
  void EndExchange(const Lock& held);

  // Called with or without it.
  void Post(const HfFamily& family, const HfReport& report);
  void PostAsStatus(const HfFamily& family, const HfReport& report);
  void StopRf1();
  bool StopRfsUhf();

  // Called without it.
  void ReportSetUp(const HfFamily& family, ListeningPort::SetUp outcome);
  void Disconnect(const HfFamily& family);
  bool StopIfBusy(const HfFamily& family);
  void StopRf3();
  void StopRf1Uhf();
  void RestartRf3(const HfReport& report, const Wait& wait);
  void PowerOffIfOwedAndSettle();
  void Settle();
  void PowerUpForFrame();
  void ReadRf2Uid();
  void ReadRf1UhfUid();
  bool WakeAndRead(const HfFamily& family, BlockRange range);
  void WakeForWrite(const HfFamily& family);
  bool SendWrite(const HfFamily& family, ByteView frame);

  CriticalSection lock_;
  HfReaderState state_;
  const HfFamily* opened_family_ = &kRf1;
  HWND window_ = nullptr;
  unsigned resets_ = 0;          // Tells the read thread, after a wait, whether it was overtaken.
  bool power_off_owed_ = false;  // An RF1UHF exchange leaves that to the next operation.
  ListeningPort port_;
};

}  // namespace ov410::platform
