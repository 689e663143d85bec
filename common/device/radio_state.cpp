#include "common/device/radio_state.h"

#include "common/file.h"
#include "common/unique_handle.h"

namespace ov410 {
namespace {

// Each library, in every process, writes back the record of the other radio as it read it, so the
// whole of reading and writing is one turn, for which they all use this mutex.
constexpr WCHAR kFileMutexName[] = TEXT("OV410RadioStateFile");

// Holds the mutex of the file until the end of the scope. A mutex that cannot be had does not stop
// the state from being saved.
class [[nodiscard]] FileTurn {
 public:
  FileTurn() : mutex_(CreateMutexW(nullptr, FALSE, kFileMutexName)) {
    // An owner that ended in its turn may have left the file half written; it is written whole.
    const DWORD waited = mutex_ ? WaitForSingleObject(mutex_.get(), INFINITE) : WAIT_FAILED;
    owned_ = waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
  }
  ~FileTurn() {
    if (owned_) ReleaseMutex(mutex_.get());
  }
  FileTurn(const FileTurn&) = delete;
  FileTurn& operator=(const FileTurn&) = delete;

 private:
  UniqueHandle mutex_;
  bool owned_ = false;
};

}  // namespace

bool SaveRadioState(RadioRecord record, bool on) {
  const FileTurn turn;
  File file(TEXT("\\Flash Disk\\OV410Setup.txt"), GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS,
            FILE_SHARE_WRITE,
            FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NORMAL);
  const Bytes stored = file.Read(record.RewrittenSize());
  if (file.MoveTo(FILE_BEGIN)) file.Write(WithRadioState(stored, record, on));
  return file.Close();
}

}  // namespace ov410
