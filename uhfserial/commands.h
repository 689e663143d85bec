// Every command of the serial UHF module, from the arguments of its export.
//
// A mask or password that is null or empty is absent, and without a mask a command takes its plain
// form. Characters and flags count with their low byte. Numbers are unsigned, so that a negative
// one is beyond every limit.
#pragma once

#include <windows.h>

#include <array>

#include "uhfserial/command.h"

namespace ov410::uhfserial::commands {

constexpr bool IsSet(int flag) { return (flag & 0xFF) != 0; }

// ---- Inventory ----

Command ReadUid(int mode, const WCHAR* mask, bool continue_mode);
Command ReadContinuously();
Command ReadEpc(int mode);
Command ReadGen1Tags();
Command ReadOneGen1Tag();
Command Test(int flag);

// ---- Tag memory ----

Command ReadUserMemory(DWORD address, DWORD count);
Command WriteUserMemory(DWORD address, const WCHAR* data);
Command LockUserMemory(DWORD address, DWORD count);
Command ReadBank(int bank, DWORD pointer, DWORD count, const WCHAR* mask, const WCHAR* password);
Command WriteBank(int bank, DWORD pointer, const WCHAR* data, const WCHAR* mask,
                  const WCHAR* password);

// ---- Lock and kill ----

// For the kill password, the access password, and the EPC, TID and User banks.
using FieldFlags = std::array<int, 5>;

Command LockFields(const FieldFlags& flags, const WCHAR* password, const WCHAR* mask);
Command UnlockFields(const FieldFlags& flags, const WCHAR* password, const WCHAR* mask);

// `field` counts from 1 in the same order.
Command Permalock(int field, int locked, const WCHAR* password, const WCHAR* mask);
Command Kill(const WCHAR* password, const WCHAR* mask);

// ---- Commands of one tag chip ----

Command ChipReadLock(const WCHAR* password);
Command ChipSystemInfo();

// ---- Settings ----

Command SetHopping(int character);
Command SetContinueMode(int flag);
Command SetQ(DWORD q);
Command SwitchHopping(int flag);
Command SetChannel(DWORD channel);
Command SetLbtChannels(DWORD mask);
Command SetLbtTime(DWORD milliseconds);
Command SetDefaults();
Command SetSession(int character);
Command SwitchBuzzer(int flag);
Command SetScanTime(DWORD seconds);
Command SetPower(DWORD level);

}  // namespace ov410::uhfserial::commands
