// The exports for reading tags and for their memory, passwords, locks and killing.

#include <ov410/rfgate.h>

#include <algorithm>
#include <span>

#include "readerfront/serve.h"
#include "readerfront/tag_records.h"

using namespace ov410;
using namespace ov410::readerfront;

namespace {

// A caller's buffer; empty if it is null.
template <typename Byte>
std::span<Byte> BytesAt(Byte* bytes, int length) {
  return {bytes, bytes ? SizeOf(length) : 0};
}

Password PasswordAt(const BYTE* bytes) {
  Password password;
  std::copy_n(bytes, password.size(), password.begin());
  return password;
}

// No tag has more banks or words than these, and each kind has its own narrower limits.
bool IsTagAddress(int bank, int word) { return bank >= 0 && word >= 0 && word <= UINT16_MAX; }

int ReadCode(TagAddress address, BYTE* code) {
  return code ? Serve(&ReaderModule::ReadCode, address, code) : -1;
}

int WriteCode(TagAddress address, const TagAccessRecord* record) {
  return record && Serve(&ReaderModule::WriteCode, address, PasswordAt(record->password));
}

int ChangeLock(LockArea area, LockAction action, const TagAccessRecord* record) {
  return record && Serve(&ReaderModule::ChangeLock, area, action, PasswordAt(record->password));
}

}  // namespace

// ---- Reading tags ----

int rfReadPortalID(TagCallback callback, int parameter) {
  return Serve(&ReaderModule::ReadPortalID, callback, parameter);
}

int rfReadPortalIDHWND(HWND window, int parameter) {
  return Serve(&ReaderModule::ReadPortalIDHWND, window, parameter);
}

int rfSelectReadPortalID(TagCallback callback, const BYTE* mask, int mask_length, int parameter) {
  if (!mask && mask_length > 0) return 0;
  return Serve(&ReaderModule::SelectReadPortalID, callback, BytesAt(mask, mask_length), parameter);
}

int rfReadMultiPortalID(TagCallback callback, int protocols, int /*unused*/) {
  return Serve(&ReaderModule::ReadMultiPortalID, callback, nullptr, protocols);
}

int rfReadMultiPortalIDHWND(HWND window, int protocols, int /*unused*/) {
  return Serve(&ReaderModule::ReadMultiPortalID, nullptr, window, protocols);
}

int rfStopPortalID() { return Serve(&ReaderModule::StopPortalID); }

int rfStop() { return Serve(&ReaderModule::Stop); }

void rfTagIDMessageReturn(BYTE* buffer) {
  if (buffer) Serve(&ReaderModule::TagIDMessageReturn, buffer);
}

void rfSetDuplicationCheck(int on) { Serve(&ReaderModule::SetDuplicationCheck, on); }

int rfGetDuplicationCheck() { return Serve(&ReaderModule::GetDuplicationCheck); }

int rfReadUserDataThread(TagCallback callback) {
  return Serve(&ReaderModule::ReadUserDataThread, callback);
}

int rfStopUserDataThread() { return Serve(&ReaderModule::StopUserDataThread); }

// ---- Tag memory ----

int rfWriteID(const BYTE* record, int long_id) {
  return record && Serve(&ReaderModule::WriteID, record, long_id);
}

int rfReadID(BYTE* record, int* long_id) {
  int unwanted = 0;
  return record && Serve(&ReaderModule::ReadID, record, long_id ? *long_id : unwanted);
}

int rfWriteUserData(const BYTE* record, int length) {
  return record && Serve(&ReaderModule::WriteUserData, record, length);
}

int rfReadUserData(BYTE* record, int length) {
  return record && Serve(&ReaderModule::ReadUserData, record, length);
}

int rfWriteTagMemory(int bank, int word_address, int length, const BYTE* data) {
  return data && IsTagAddress(bank, word_address) &&
         Serve(&ReaderModule::WriteTagMemory, TagAddress{bank, word_address},
               BytesAt(data, length));
}

int rfReadTagMemory(int bank, int word_address, int length, BYTE* buffer) {
  return buffer && IsTagAddress(bank, word_address) &&
         Serve(&ReaderModule::ReadTagMemory, TagAddress{bank, word_address},
               BytesAt(buffer, length));
}

int rfSelectEpcRead(const BYTE* prefix, int prefix_length, BYTE* buffer, int buffer_length) {
  const std::span epc = BytesAt(buffer, buffer_length);
  return (prefix || prefix_length == 0) && buffer &&
         Serve(&ReaderModule::ReadEpcForSelection, epc) &&
         AsText(epc).starts_with(AsText(BytesAt(prefix, prefix_length)));
}

// ---- Passwords, lock and kill ----

int rfReadAccessCode(BYTE* password) { return ReadCode(kAccessPasswordAddress, password); }

int rfReadKillCode(BYTE* password) { return ReadCode(kKillPasswordAddress, password); }

int rfReadTIDCode(BYTE* tid) { return ReadCode(kTidAddress, tid); }

int rfWriteAccessCode(const TagAccessRecord* record) {
  return WriteCode(kAccessPasswordAddress, record);
}

int rfWriteKillCode(const TagAccessRecord* record) {
  return WriteCode(kKillPasswordAddress, record);
}

int rfLockID(const TagAccessRecord* record) { return ChangeLock(kEpcArea, kLock, record); }

int rfUnLockID(const TagAccessRecord* record) { return ChangeLock(kEpcArea, kUnlock, record); }

int rfLockUserData(const TagAccessRecord* record) { return ChangeLock(kUserArea, kLock, record); }

int rfUnLockUserData(const TagAccessRecord* record) {
  return ChangeLock(kUserArea, kUnlock, record);
}

int rfLockTagMemory(int kill_action, int kill_permanent, int access_action, int access_permanent,
                    int epc_action, int epc_permanent, int tid_action, int tid_permanent,
                    int user_action, int user_permanent, const TagAccessRecord* record) {
  const FrontLockRequest request = {{{kill_action, kill_permanent},
                                     {access_action, access_permanent},
                                     {epc_action, epc_permanent},
                                     {tid_action, tid_permanent},
                                     {user_action, user_permanent}}};
  return record && Serve(&ReaderModule::LockTagMemory, request, PasswordAt(record->password));
}

int rfKillTag(const TagAccessRecord* record) {
  return record && Serve(&ReaderModule::KillTag, PasswordAt(record->password));
}

// ---- Legacy reader only ----

int rfWriteData(int address, const BYTE* data, int length) {
  return data && Serve(&ReaderModule::WriteData, address, BytesAt(data, length));
}

int rfReadData(const BYTE* id, int long_id, BYTE* buffer, int length) {
  return id && buffer && Serve(&ReaderModule::ReadData, id, long_id, BytesAt(buffer, length));
}

int rfReadAddressUserData(BYTE address, BYTE* buffer, int length) {
  return buffer && Serve(&ReaderModule::ReadAddressUserData, address, BytesAt(buffer, length));
}

int rfReadNBlockData(BYTE first_block, int block_count, BYTE* buffer, BYTE* length) {
  return buffer && length &&
         Serve(&ReaderModule::ReadNBlockData, first_block, block_count, buffer, *length);
}

int rfLockByte(int /*unused_address*/, int value) { return Serve(&ReaderModule::LockByte, value); }

int rfLockBlock(int /*unused_block*/, int value) { return Serve(&ReaderModule::LockBlock, value); }

int rfWriteUserMemory(const BYTE* data, int block) {
  return data && Serve(&ReaderModule::WriteUserMemory, data, block);
}

int rfLockMemoryBank(int bank, const BYTE* access_password) {
  return access_password && Serve(&ReaderModule::LockMemoryBank, bank, PasswordAt(access_password));
}

int rfUnLockMemoryBank(int /*bank*/, int /*value*/) { return 0; }

int rfAppToReader(BYTE* bytes, int length, TagCallback callback) {
  return bytes && length >= 0 &&
         Serve(&ReaderModule::AppToReader, BytesAt(bytes, length), callback);
}

int rfReaderToApp(BYTE* buffer, int* length) {
  return buffer && length && Serve(&ReaderModule::ReaderToApp, BytesAt(buffer, *length), *length);
}
