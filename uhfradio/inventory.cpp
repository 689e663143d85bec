#include "uhfradio/inventory.h"

namespace ov410::uhfradio {

RfidStatus Inventory::CallHost() {
  const RfidInventory record = {sizeof(record), CommonParameters(kind_ == kAllTags ? 0 : 1)};
  return RFID_18K6CTagInventory(context().radio, &record, context().options.selecting);
}

void Inventory::ReportEnd() {
  OutputDebugStringW(TEXT("Inventory Done\n"));
  if (kind_ == kAllTags) return Report(kMultiReadStop);
  Report(tag_seen() ? kOk : kNotDetected);
}

RfidStatus AlarmScan::CallHost() {
  const RfidCommonParameters record = CommonParameters(0);
  return RFID_EAS_Alarm_Ucode(context().radio, &record, 0);
}

void AlarmScan::ReportEnd() { OutputDebugStringW(TEXT("EAS Alarm Done\n")); }

}  // namespace ov410::uhfradio
