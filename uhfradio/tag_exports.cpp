// The exports for inventory, memory, lock and kill.

#include <ov410/ovksuhf.h>

#include <array>
#include <utility>

#include "common/hex.h"
#include "common/text.h"
#include "uhfradio/reader.h"

using namespace ov410;
using namespace ov410::uhfradio;

namespace {

// ---- Each of these gives the maker of an access, for ServeAccess or Perform. ----

auto Read(int bank, int pointer, int count, const WCHAR* password) {
  return [=](Arguments& arguments) {
    return MakeCommand(RFID_18K6CTagRead,
                       {.bank = BankIndex(bank),
                        .word_offset = arguments.ToWord(pointer),
                        .word_count = arguments.ToWord(count),
                        .access_password = arguments.ParseEightDigits(password)});
  };
}

auto Write(int bank, int pointer, const WCHAR* data, const WCHAR* password) {
  return [=](Arguments& arguments) {
    const std::uint16_t offset = arguments.ToWord(pointer);
    Words words = arguments.ParseHexWords(data);
    arguments.Require(offset + words.size() <= UINT16_MAX + 1);
    return std::make_shared<ChunkedWrite>(BankIndex(bank), offset, std::move(words),
                                          arguments.ParseEightDigits(password));
  };
}

// Which of the kill password, the access password and the EPC, TID and User banks are meant.
using Fields = std::array<bool, 5>;

Fields Flagged(int kill, int access, int epc, int tid, int user) {
  return {kill != 0, access != 0, epc != 0, tid != 0, (user & 0xFF) != 0};
}

auto ChangeLocks(const Fields& fields, std::uint32_t permission, const WCHAR* password) {
  return [=](Arguments& arguments) {
    RfidLock record = {.access_password = arguments.ParsePassword(password)};
    for (std::size_t i = 0; i < fields.size(); ++i) {
      record.permissions[i] = fields[i] ? permission : RFID_LOCK_UNCHANGED;
    }
    return MakeCommand(RFID_18K6CTagLock, record);
  };
}

auto Permalock(int field, int locked, const WCHAR* password) {
  return [=](Arguments& arguments) {
    const Fields fields = {field == UHF_FIELD_KILL_PASSWORD, field == UHF_FIELD_ACCESS_PASSWORD,
                           field == UHF_FIELD_EPC, field == UHF_FIELD_TID, field == UHF_FIELD_USER};
    arguments.Require(fields != Fields{});
    const std::uint32_t permission = locked ? RFID_PERMANENTLY_LOCKED : RFID_PERMANENTLY_UNLOCKED;
    return ChangeLocks(fields, permission, password)(arguments);
  };
}

auto Kill(const WCHAR* password) {
  return [=](Arguments& arguments) {
    arguments.Require(password != nullptr);
    return MakeCommand(RFID_18K6CTagKill, {.kill_password = arguments.ParsePassword(password)});
  };
}

// The body of a _Done export. Only this thread writes to `output`, once the operation is over.
template <typename Run>
int Await(WCHAR* output, Run run) {
  return Guarded(kCommandError.value, [&] {
    const SyncOutcome outcome = run();
    if (outcome.data) CopyText(ToWide(ToHex(*outcome.data)), output, UHF_RESULT_CAPACITY);
    return outcome.value;
  });
}

template <typename Maker>
int Perform(const WCHAR* mask, const Maker& make, WCHAR* output = nullptr) {
  return Await(output, [&] { return the_reader.PerformAccess(mask, make); });
}

}  // namespace

int OVKSUHF_ReadUID(int mode) {
  return Serve([&] { return the_reader.ReadUid(mode); });
}

int OVKSUHF_ReadUID_TagSelect(int mode, const WCHAR* mask) {
  return Serve([&] { return the_reader.ReadUid(mode, mask); });
}

int OVKSUHF_ReadEPC_Continuous() {
  Guarded([] { the_reader.ReadContinuously(); });
  return 1;
}

int OVKSUHF_InventoryOnce_TagSelect_Done(WCHAR* epc, const WCHAR* mask) {
  return Await(epc, [&] { return the_reader.ReadOneTag(mask); });
}

int OVKSUHF_EASAlarm_Ucode(DWORD milliseconds) {
  return Guarded(false, [&] { return the_reader.ScanForAlarms(milliseconds); });
}

int OVKSUHF_Stop() {
  return Serve([] { return the_reader.Stop(); });
}

int OVKSUHF_BankSelectRead(int bank, int pointer, int count, const WCHAR* password) {
  return ServeAccess(nullptr, Read(bank, pointer, count, password));
}

int OVKSUHF_BankSelectRead_TagSelect(int bank, int pointer, int count, const WCHAR* mask,
                                     const WCHAR* password) {
  return ServeAccess(mask, Read(bank, pointer, count, password));
}

int OVKSUHF_BankSelectRead_TagSelect_Done(WCHAR* data, int bank, int pointer, int count,
                                          const WCHAR* mask, const WCHAR* password) {
  return Perform(mask, Read(bank, pointer, count, password), data);
}

void OVKSUHF_READ_USER_MEMORY(int pointer, int count) {
  ServeAccess(nullptr, Read(UHF_BANK_USER, pointer, count, nullptr));
}

int OVKSUHF_BankSelectWrite(int bank, int pointer, const WCHAR* data, const WCHAR* password) {
  return ServeAccess(nullptr, Write(bank, pointer, data, password));
}

int OVKSUHF_BankSelectWrite_TagSelect(int bank, int pointer, const WCHAR* data, const WCHAR* mask,
                                      const WCHAR* password) {
  return ServeAccess(mask, Write(bank, pointer, data, password));
}

int OVKSUHF_BankSelectWrite_TagSelect_Done(int bank, int pointer, const WCHAR* data,
                                           const WCHAR* mask, const WCHAR* password) {
  return Perform(mask, Write(bank, pointer, data, password));
}

int OVKSUHF_WRITE_USER_MEMORY(int pointer, const WCHAR* data) {
  return ServeAccess(nullptr, Write(UHF_BANK_USER, pointer, data, nullptr));
}

int OVKSUHF_Lock(int kill, int access, int epc, int tid, int user, const WCHAR* password) {
  return ServeAccess(nullptr,
                     ChangeLocks(Flagged(kill, access, epc, tid, user), RFID_LOCKED, password));
}

int OVKSUHF_Lock_TagSelect(int kill, int access, int epc, int tid, int user, const WCHAR* password,
                           const WCHAR* mask) {
  return ServeAccess(mask,
                     ChangeLocks(Flagged(kill, access, epc, tid, user), RFID_LOCKED, password));
}

int OVKSUHF_Lock_TagSelect_Done(int kill, int access, int epc, int tid, int user,
                                const WCHAR* password, const WCHAR* mask) {
  return Perform(mask, ChangeLocks(Flagged(kill, access, epc, tid, user), RFID_LOCKED, password));
}

int OVKSUHF_UnLock(int kill, int access, int epc, int tid, int user, const WCHAR* password) {
  return ServeAccess(nullptr,
                     ChangeLocks(Flagged(kill, access, epc, tid, user), RFID_UNLOCKED, password));
}

int OVKSUHF_UnLock_TagSelect(int kill, int access, int epc, int tid, int user,
                             const WCHAR* password, const WCHAR* mask) {
  return ServeAccess(mask,
                     ChangeLocks(Flagged(kill, access, epc, tid, user), RFID_UNLOCKED, password));
}

int OVKSUHF_UnLock_TagSelect_Done(int kill, int access, int epc, int tid, int user,
                                  const WCHAR* password, const WCHAR* mask) {
  return Perform(mask, ChangeLocks(Flagged(kill, access, epc, tid, user), RFID_UNLOCKED, password));
}

int OVKSUHF_Permalock(int field, int locked, const WCHAR* password) {
  return ServeAccess(nullptr, Permalock(field, locked, password));
}

int OVKSUHF_Permalock_TagSelect(int field, int locked, const WCHAR* password, const WCHAR* mask) {
  return ServeAccess(mask, Permalock(field, locked, password));
}

int OVKSUHF_Permalock_TagSelect_Done(int field, int locked, const WCHAR* password,
                                     const WCHAR* mask) {
  return Perform(mask, Permalock(field, locked, password));
}

int OVKSUHF_TagKill(const WCHAR* kill_password) {
  return ServeAccess(nullptr, Kill(kill_password));
}

int OVKSUHF_TagKill_TagSelect(const WCHAR* kill_password, const WCHAR* mask) {
  return ServeAccess(mask, Kill(kill_password));
}

int OVKSUHF_TagKill_TagSelect_Done(const WCHAR* kill_password, const WCHAR* mask) {
  return Perform(mask, Kill(kill_password));
}
