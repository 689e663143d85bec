// Every command that the library sends to a legacy reader. A comment names the arguments, which go
// between the operation byte and the fixed bytes.
#pragma once

#include <cstdint>

#include "readerfront/legacy/legacy_frames.h"

namespace ov410::readerfront::legacy_command {

using enum ReplyKind;

// clang-format off

// ---- The reader itself ----
inline constexpr LegacyCommand
    kVersion           {kReaderFamily, 0x00, kFramed},
    kTemperature       {kReaderFamily, 0x01, kFramed},
    kFrequencyChange   {kReaderFamily, 0x02, kFramed},       // Nothing, or an index.
    kFrequencyHopping  {kReaderFamily, 0x03, kFramed},
    kFrequencyFix      {kReaderFamily, 0x04, kFramed},
    kPowerOn           {kReaderFamily, 0x05, kAcknowledge},
    kPowerOff          {kReaderFamily, 0x06, kAcknowledge},
    kChipVersion       {kReaderFamily, 0x08, kFramed},
    kReaderStatus      {kReaderFamily, 0x0B, kFramed},
    kPowerLevel        {kReaderFamily, 0x12, kAcknowledge},  // Level.
    kPortalIdsFilter   {kReaderFamily, 0x13, kAcknowledge},  // Filter.
    kWritePowerLevel   {kReaderFamily, 0x32, kFramed},       // Level.
    kClass1ChipChoice  {kReaderFamily, 0x33, kAcknowledge},  // Value.
    kOutputDelay       {kReaderFamily, 0x50, kAcknowledge},  // Value.
    kPulseShaping      {kReaderFamily, 0x51, kAcknowledge},  // Value.
    kSoftReset         {kReaderFamily, 0x80, kAcknowledge};

// ---- Code 1 ----
inline constexpr LegacyCommand
    kP1WriteId         {kFamily1, 0x03, kStatus, {0x08}},  // ID.
    kP1LockByte        {kFamily1, 0x05, kStatus, {0x03}},  // ID, value.
    kP1ReadPiece       {kFamily1, 0x0D, kFramed},          // ID, address.
    kP1ReadId          {kFamily1, 0x10, kFramed, {0x03}},
    kP1ReadIdForData   {kFamily1, 0x10, kFramed, {0x02}},
    kP1LockBlock       {kFamily1, 0x15, kStatus, {0x00}},  // ID, value.
    kP1FindTag         {kFamily1, 0x1E, kFramed, {0x01, 0x02}},
    kP1WritePiece      {kFamily1, 0x1F, kStatus, {0x02}};  // 8 bytes, address.

// ---- Code 2 ----
inline constexpr LegacyCommand
    kP2WriteId         {kFamily2, 0x03, kStatus, {0x03}},  // ID.
    kP2ReadPiece       {kFamily2, 0x0D, kFramed},          // ID, address.
    kP2ReadId          {kFamily2, 0x10, kFramed, {0x02}},
    kP2WritePiece      {kFamily2, 0x1F, kStatus, {0x02}},  // 8 bytes, address.
    kP2ReadBlocks      {kFamily2, 0x2D, kFramed, {0x08}};  // First block, count.

// ---- Code 4 ----
inline constexpr LegacyCommand
    kP4ReadId          {kFamilyGen2, 0x00, kFramed},
    kP4WriteId         {kFamilyGen2, 0x03, kStatus, {0x02}},       // ID.
    kP4LockId          {kFamilyGen2, 0x05, kStatus, {0x03}},       // Password.
    kP4Kill            {kFamilyGen2, 0x06, kStatus, {0x03}},       // Password.
    kP4ReadBank        {kFamilyGen2, 0x0D, kFramed},               // Bank.
    kP4WriteUserBlock  {kFamilyGen2, 0x0F, kAcknowledge, {0x03}},  // Word address, 8 bytes.
    kP4UnlockId        {kFamilyGen2, 0x15, kStatus, {0x03}},       // Password.
    kP4WriteKillCode   {kFamilyGen2, 0x1F, kStatus, {0x03}},       // Password.
    kP4LockBank        {kFamilyGen2, 0x25, kStatus, {0x05}},       // Password, bank.
    kP4WriteAccessCode {kFamilyGen2, 0x2F, kStatus, {0x03}},       // Password.
    kP4UnlockBank      {kFamilyGen2, 0x35, kStatus, {0x05}};       // Password, bank.

// ---- Code 8 ----
inline constexpr LegacyCommand
    kP8WriteId         {kFamily8, 0x03, kStatus, {0x02}},  // ID.
    kP8ReadId          {kFamily8, 0x10, kFramed, {0x02}},
    kP8LockId          {kFamily8, 0x15, kStatus};          // ID, one byte of password.

// ---- Code 16 ----
inline constexpr LegacyCommand
    kP16WriteId        {kFamily16Write, 0x03, kStatus, {0x08}},  // ID.
    kP16ReadUserData   {kFamily16, 0x0D, kFramed, {0x08, 0x0F, 0xFF}},
    kP16WriteUserData  {kFamily16, 0x0F, kStatus, {0x08}},       // 12 bytes.
    kP16ReadId         {kFamily16, 0x10, kFramed, {0x08}};

// ---- Code 32 ----
inline constexpr LegacyCommand
    kP32Inventory      {kFamilyAny, 0x01, kFramed},  // 0, parameter.
    kP32WriteIdTries[] {{kFamily16Write, 0x03, kStatus, {0x08}},  // ID.
                        {kFamilyGen2,    0x03, kStatus, {0x08}},
                        {kFamily1,       0x03, kStatus, {0x08}},
                        {kFamily8,       0x03, kStatus, {0x08}}};

// clang-format on

// ---- Any one family ----

// 0 and a parameter to go on until stopped; 1 and 0 to look once.
constexpr LegacyCommand Inventory(std::uint8_t family) {
  return {family, kInventoryOperation, kFramed};
}

// 0, value.
constexpr LegacyCommand Sensitivity(std::uint8_t family) { return {family, 0x07, kAcknowledge}; }

}  // namespace ov410::readerfront::legacy_command
