// The chip commands of uhfrfid. They are recorded with the fields of their records, and any tag
// that takes part answers them. Only the multiple write changes a tag.

#include <uhfrfid.h>

#include "simulator/host_radio/air_operation.h"
#include "simulator/host_radio/stand_in.h"

using namespace ov410::simulator;

namespace {

using Values = HostRadio::Values;

// The codes in the tag access packets.
enum ChipCommand : std::uint8_t {
  kReadProtect = 0x22,
  kChangeEas = 0x24,
  kReadLock = 0x26,
  kBlockLock,
  kBlockReadLock,
  kWriteMultiple,
  kGetSysInfo,
  kSetAttenuate,
  kMbLock,
  kBpRead,
  kBpWrite,
  kLbRead,
  kLbWrite,
  kRefresh,
};

Values WithWords(Values values, const std::uint16_t* words, std::size_t count) {
  if (words) values.insert(values.end(), words, words + count);
  return values;
}

Values FieldsOf(const RfidChipQuery& r) { return {r.access_password}; }
Values FieldsOf(const RfidChipSetting& r) { return {r.setting, r.access_password}; }
Values FieldsOf(const RfidBlockLock& r) { return {r.lock_word, r.first_value, r.second_value}; }

Values FieldsOf(const RfidIflex& r) {
  return WithWords(
      {r.setting, r.word_offset, r.word_count, r.bank, r.block, r.first_value, r.last_value},
      r.words, r.word_count);
}

// The commands that bring data back bring the first two words of the TID.
template <typename Record>
RfidStatus Answer(const char* function, ChipCommand command, RfidHandle radio, const Record* record,
                  std::uint32_t select) {
  if (record->length != sizeof(Record)) return HostRadio::kFailure;
  return RunAccess({ThisRadio(), function, radio, record->common, select, FieldsOf(*record)},
                   command, [command](const SelectMask& mask) {
                     TagAccess access = TheTagField().Read(kTidBank, 0, 2, 0, mask);
                     if (command != kGetSysInfo && command != kBpRead && command != kLbRead) {
                       access.data.clear();
                     }
                     return access;
                   });
}

}  // namespace

RfidStatus RFID_ChangeEAS_Ucode(RfidHandle radio, const RfidChipSetting* record, uint32_t select) {
  const RfidStatus status = Answer(__func__, kChangeEas, radio, record, select);
  if (status == RFID_OK) ThisRadio().Change([&](RadioState& s) { s.eas_armed = record->setting; });
  return status;
}

RfidStatus RFID_EAS_Alarm_Ucode(RfidHandle radio, const RfidCommonParameters* record,
                                uint32_t select) {
  return RunAlarmScan({ThisRadio(), __func__, radio, *record, select});
}

RfidStatus RFID_WriteMultiple_Secure(RfidHandle radio, const RfidMultipleWrite* record,
                                     uint32_t select) {
  const RfidMultipleWrite& r = *record;
  if (r.length != sizeof(r) || r.write_type != RFID_WRITE_SEQUENTIAL) return HostRadio::kFailure;
  const Values values = WithWords(
      {r.bank, r.word_offset, r.word_count, r.verify, r.verify_retry_count, r.access_password},
      r.words, r.word_count);
  return RunAccess({ThisRadio(), __func__, radio, r.common, select, values}, kWriteMultiple,
                   [&](const SelectMask& mask) {
                     return TheTagField().Write(r.bank, r.word_offset, {r.words, r.word_count},
                                                r.access_password, mask);
                   });
}

RfidStatus RFID_ReadProtect_Ucode(RfidHandle radio, const RfidChipSetting* record,
                                  uint32_t select) {
  return Answer(__func__, kReadProtect, radio, record, select);
}

RfidStatus RFID_ReadLock_Secure(RfidHandle radio, const RfidChipSetting* record, uint32_t select) {
  return Answer(__func__, kReadLock, radio, record, select);
}

RfidStatus RFID_BlockLock_Secure(RfidHandle radio, const RfidBlockLock* record, uint32_t select) {
  return Answer(__func__, kBlockLock, radio, record, select);
}

RfidStatus RFID_BlockReadLock_Secure(RfidHandle radio, const RfidBlockLock* record,
                                     uint32_t select) {
  return Answer(__func__, kBlockReadLock, radio, record, select);
}

RfidStatus RFID_GetSysInfo_Secure(RfidHandle radio, const RfidChipQuery* record, uint32_t select) {
  return Answer(__func__, kGetSysInfo, radio, record, select);
}

RfidStatus RFID_SetAttenuate_Secure(RfidHandle radio, const RfidChipSetting* record,
                                    uint32_t select) {
  return Answer(__func__, kSetAttenuate, radio, record, select);
}

RfidStatus RFID_MBLock_Iflex(RfidHandle radio, const RfidIflex* record, uint32_t select) {
  return Answer(__func__, kMbLock, radio, record, select);
}

RfidStatus RFID_BPRead_Iflex(RfidHandle radio, const RfidIflex* record, uint32_t select) {
  return Answer(__func__, kBpRead, radio, record, select);
}

RfidStatus RFID_BPWrite_Iflex(RfidHandle radio, const RfidIflex* record, uint32_t select) {
  return Answer(__func__, kBpWrite, radio, record, select);
}

RfidStatus RFID_LBRead_Iflex(RfidHandle radio, const RfidIflex* record, uint32_t select) {
  return Answer(__func__, kLbRead, radio, record, select);
}

RfidStatus RFID_LBWrite_Iflex(RfidHandle radio, const RfidIflex* record, uint32_t select) {
  return Answer(__func__, kLbWrite, radio, record, select);
}

RfidStatus RFID_Refresh_Iflex(RfidHandle radio, const RfidIflex* record, uint32_t select) {
  return Answer(__func__, kRefresh, radio, record, select);
}
