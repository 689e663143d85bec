#include "common/device/radio_state.h"

#include "common/file.h"
#include "common/lock.h"
#include "common/outlasting.h"

namespace ov410 {
namespace {

// Each radio writes back the record of the other as it read it.
OV410_OUTLASTING CriticalSection file_lock;

}  // namespace

bool SaveRadioState(RadioRecord record, bool on) {
  const Lock lock(file_lock);
  File file(TEXT("\\Flash Disk\\OV410Setup.txt"), GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS,
            FILE_SHARE_WRITE,
            FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NORMAL);
  const Bytes stored = file.Read(record.RewrittenSize());
  if (file.MoveTo(FILE_BEGIN)) file.Write(WithRadioState(stored, record, on));
  return file.Close();
}

}  // namespace ov410
