// The exports for the commands of particular tag chips.

#include <ov410/ovksuhf.h>

#include <initializer_list>
#include <utility>

#include "uhfradio/reader.h"

using namespace ov410;
using namespace ov410::uhfradio;

namespace {

constexpr std::uint32_t kUserBank = BankIndex(UHF_BANK_USER);
constexpr std::size_t kMaxMultipleWords = 16;
constexpr std::uint32_t kMultipleWriteRetries = 3;

// A Secure lock command has, for each pair of lock bits, a mask of the bits to change and an action
// with their new values.
struct LockBits {
  std::uint32_t mask;
  std::uint32_t action;
};

constexpr LockBits kLock = {0b10, 0b10};
constexpr LockBits kPermaLock = {0b01, 0b01};
constexpr LockBits kUnlock = {0b10, 0b00};
constexpr LockBits kPermaUnlock = {0b01, 0b00};

// `change` for each pair that is chosen, from the highest pair down.
LockBits ForPairs(LockBits change, std::initializer_list<int> chosen) {
  LockBits bits = {};
  for (const int is_chosen : chosen) {
    bits.mask = bits.mask << 2 | (is_chosen ? change.mask : 0);
    bits.action = bits.action << 2 | (is_chosen ? change.action : 0);
  }
  return bits;
}

int ChangeSetting(Command<RfidChipSetting>::Function* function, std::uint32_t setting,
                  const WCHAR* password, const WCHAR* mask) {
  return ServeAccess(mask, [&](Arguments& arguments) {
    return MakeCommand(
        function, {.setting = setting, .access_password = arguments.ParseEightDigits(password)});
  });
}

int ChangeReadLock(LockBits bits, const WCHAR* password, const WCHAR* mask) {
  return ChangeSetting(RFID_ReadLock_Secure, bits.mask << 8 | bits.action, password, mask);
}

int ChangeBlockLock(Command<RfidBlockLock>::Function* function, std::uint8_t block, LockBits bits,
                    const WCHAR* first, const WCHAR* second, const WCHAR* mask) {
  return ServeAccess(mask, [&](Arguments& arguments) {
    return MakeCommand(function, {.lock_word = bits.mask << 12 | bits.action << 8 | block,
                                  .first_value = arguments.ParseEightDigits(first),
                                  .second_value = arguments.ParseEightDigits(second)});
  });
}

// Completes the record of an Iflex command with the two values that all of them end in.
std::shared_ptr<Access> MakeIflex(Command<RfidIflex>::Function* function, RfidIflex record,
                                  Arguments& arguments, const WCHAR* first, const WCHAR* last,
                                  Words words = {}) {
  record.first_value = arguments.ParseEightDigits(first);
  record.last_value = arguments.ParseEightDigits(last);
  return MakeCommand(function, record, std::move(words));
}

int ChangeMbLock(bool permanent, DWORD block, DWORD high, DWORD low, const WCHAR* first,
                 const WCHAR* second, const WCHAR* mask) {
  const auto state = [permanent](DWORD number) { return (number << 1 | permanent) & UINT16_MAX; };
  const RfidIflex record = {.setting = state(high) << 3 | state(low), .block = block};
  return ServeAccess(mask, [&](Arguments& arguments) {
    return MakeIflex(RFID_MBLock_Iflex, record, arguments, first, second);
  });
}

}  // namespace

int OVKSUHF_SetEAS_Ucode_TagSelect(DWORD on, const WCHAR* password, const WCHAR* mask) {
  return ChangeSetting(RFID_ChangeEAS_Ucode, on, password, mask);
}

int OVKSUHF_SetReadProtect_Ucode_Tagselect(DWORD on, const WCHAR* password, const WCHAR* mask) {
  return ChangeSetting(RFID_ReadProtect_Ucode, on, password, mask);
}

int OVKSUHF_ReadLock_Secure_TagSelect(int high, int middle, int low, const WCHAR* password,
                                      const WCHAR* mask) {
  return ChangeReadLock(ForPairs(kLock, {high, middle, low}), password, mask);
}

int OVKSUHF_PermaReadLock_Secure_TagSelect(int high, int middle, int low, const WCHAR* password,
                                           const WCHAR* mask) {
  return ChangeReadLock(ForPairs(kPermaLock, {high, middle, low}), password, mask);
}

int OVKSUHF_ReadUnlock_Secure_TagSelect(int high, int middle, int low, const WCHAR* password,
                                        const WCHAR* mask) {
  return ChangeReadLock(ForPairs(kUnlock, {high, middle, low}), password, mask);
}

int OVKSUHF_PermaReadUnlock_Secure_TagSelect(int high, int middle, int low, const WCHAR* password,
                                             const WCHAR* mask) {
  return ChangeReadLock(ForPairs(kPermaUnlock, {high, middle, low}), password, mask);
}

int OVKSUHF_BlockLock_Secure_TagSelect(DWORD block, int high, int low, const WCHAR* first,
                                       const WCHAR* second, const WCHAR* mask) {
  return ChangeBlockLock(RFID_BlockLock_Secure, block, ForPairs(kLock, {high, low}), first, second,
                         mask);
}

int OVKSUHF_PermaBlockLock_Secure_TagSelect(DWORD block, int high, int low, const WCHAR* first,
                                            const WCHAR* second, const WCHAR* mask) {
  return ChangeBlockLock(RFID_BlockLock_Secure, block, ForPairs(kPermaLock, {high, low}), first,
                         second, mask);
}

int OVKSUHF_BlockUnlock_Secure_TagSelect(DWORD block, int high, int low, const WCHAR* first,
                                         const WCHAR* second, const WCHAR* mask) {
  return ChangeBlockLock(RFID_BlockLock_Secure, block, ForPairs(kUnlock, {high, low}), first,
                         second, mask);
}

int OVKSUHF_PermaBlockUnlock_Secure_TagSelect(DWORD block, int high, int low, const WCHAR* first,
                                              const WCHAR* second, const WCHAR* mask) {
  return ChangeBlockLock(RFID_BlockLock_Secure, block, ForPairs(kPermaUnlock, {high, low}), first,
                         second, mask);
}

int OVKSUHF_BlockReadLock_Secure_TagSelect(DWORD block, int chosen, const WCHAR* first,
                                           const WCHAR* second, const WCHAR* mask) {
  return ChangeBlockLock(RFID_BlockReadLock_Secure, block, ForPairs(kLock, {chosen}), first, second,
                         mask);
}

int OVKSUHF_PermaBlockReadLock_Secure_TagSelect(DWORD block, int chosen, const WCHAR* first,
                                                const WCHAR* second, const WCHAR* mask) {
  return ChangeBlockLock(RFID_BlockReadLock_Secure, block, ForPairs(kPermaLock, {chosen}), first,
                         second, mask);
}

int OVKSUHF_BlockReadUnlock_Secure_TagSelect(DWORD block, int chosen, const WCHAR* first,
                                             const WCHAR* second, const WCHAR* mask) {
  return ChangeBlockLock(RFID_BlockReadLock_Secure, block, ForPairs(kUnlock, {chosen}), first,
                         second, mask);
}

int OVKSUHF_PermaBlockReadUnlock_Secure_TagSelect(DWORD block, int chosen, const WCHAR* first,
                                                  const WCHAR* second, const WCHAR* mask) {
  return ChangeBlockLock(RFID_BlockReadLock_Secure, block, ForPairs(kPermaUnlock, {chosen}), first,
                         second, mask);
}

int OVKSUHF_BankSelectWriteMultiple_Secure_TagSelect(int bank, int pointer, const WCHAR* data,
                                                     const WCHAR* password, const WCHAR* mask) {
  return ServeAccess(mask, [&](Arguments& arguments) {
    return MakeCommand(RFID_WriteMultiple_Secure,
                       {.write_type = RFID_WRITE_SEQUENTIAL,
                        .bank = BankIndex(bank),
                        .word_offset = arguments.ToWord(pointer),
                        .verify = true,
                        .verify_retry_count = kMultipleWriteRetries,
                        .access_password = arguments.ParseEightDigits(password)},
                       arguments.ParseHexWords(data, kMaxMultipleWords));
  });
}

int OVKSUHF_GetSysInfo_Secure_TagSelect(const WCHAR* password, const WCHAR* mask) {
  return ServeAccess(mask, [&](Arguments& arguments) {
    return MakeCommand(RFID_GetSysInfo_Secure,
                       {.access_password = arguments.ParseEightDigits(password)});
  });
}

int OVKSUHF_SetAttenuate_Secure_TagSelect(int on, DWORD level, const WCHAR* password,
                                          const WCHAR* mask) {
  return ChangeSetting(RFID_SetAttenuate_Secure, level << 3 | (on ? 0b111 : 0), password, mask);
}

int OVKSUHF_MBLock_Iflex_TagSelect(DWORD block, DWORD high, DWORD low, const WCHAR* first,
                                   const WCHAR* second, const WCHAR* mask) {
  return ChangeMbLock(false, block, high, low, first, second, mask);
}

int OVKSUHF_PermaMBLock_Iflex_TagSelect(DWORD block, DWORD high, DWORD low, const WCHAR* first,
                                        const WCHAR* second, const WCHAR* mask) {
  return ChangeMbLock(true, block, high, low, first, second, mask);
}

int OVKSUHF_BPRead_Iflex_TagSelect(DWORD block, const WCHAR* first, const WCHAR* second,
                                   const WCHAR* mask) {
  return ServeAccess(mask, [&](Arguments& arguments) {
    return MakeIflex(RFID_BPRead_Iflex, {.block = block}, arguments, first, second);
  });
}

int OVKSUHF_BPWrite_Iflex_TagSelect(DWORD block, const WCHAR* first, const WCHAR* second,
                                    const WCHAR* third, const WCHAR* mask) {
  return ServeAccess(mask, [&](Arguments& arguments) {
    const RfidIflex record = {.setting = arguments.ParseEightDigits(second), .block = block};
    return MakeIflex(RFID_BPWrite_Iflex, record, arguments, first, third);
  });
}

int OVKSUHF_LBRead_Iflex_TagSelect(DWORD pointer, DWORD count, const WCHAR* first,
                                   const WCHAR* second, const WCHAR* mask) {
  return ServeAccess(mask, [&](Arguments& arguments) {
    const RfidIflex record = {.word_offset = pointer, .word_count = count, .bank = kUserBank};
    return MakeIflex(RFID_LBRead_Iflex, record, arguments, first, second);
  });
}

int OVKSUHF_LBWrite_Iflex_TagSelect(DWORD pointer, const WCHAR* data, const WCHAR* first,
                                    const WCHAR* second, const WCHAR* mask) {
  return ServeAccess(mask, [&](Arguments& arguments) {
    return MakeIflex(RFID_LBWrite_Iflex, {.word_offset = pointer, .bank = kUserBank}, arguments,
                     first, second, arguments.ParseHexWords(data));
  });
}

int OVKSUHF_Refresh_Iflex_TagSelect(const WCHAR* password, const WCHAR* mask) {
  return ServeAccess(mask, [&](Arguments& arguments) {
    return MakeIflex(RFID_Refresh_Iflex, {}, arguments, nullptr, password);
  });
}
