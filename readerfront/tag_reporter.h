#pragma once

#include <ov410/rfgate.h>

#include <atomic>
#include <cstdint>
#include <memory>

#include "common/bytes.h"
#include "common/lock.h"
#include "readerfront/tag_id_list.h"

namespace ov410::readerfront {

// How rfTagIDMessageReturn presents the last tag.
enum class SlotLayout {
  kPaddedWithCode,  // 12 bytes of ID, then the protocol code.
  kPadded,          // 13 bytes. An ID that would fill them is not announced.
  kCounted,         // A length byte, then the ID.
};

using TagIdMessageRecord = Bytes;

// Takes a tag from any kind of module to the application: through the select mask and the duplicate
// check to the callback and the window. Any thread may use it at any time.
class TagReporter {
 public:
  explicit TagReporter(SlotLayout layout);

  void SetTagCallback(TagCallback callback) { callback_ = callback; }
  void SetWindow(HWND window) { window_ = window; }
  bool HasCallback() const { return callback_ != nullptr; }

  // A mask that is empty or longer than 64 bytes lets every tag pass.
  void SetSelectMask(ByteView mask);

  void SetDuplicationCheck(int on) { duplication_check_ = on; }
  int GetDuplicationCheck() const { return duplication_check_; }
  void ClearSeenList();

  // Runs the application's code, so the caller holds no lock.
  void Report(ByteView id, std::uint8_t protocol_code = 0);

  void CopyLastTag(BYTE* buffer) const;

 private:
  bool Admit(ByteView id);
  bool FillSlot(ByteView id, std::uint8_t protocol_code);

  const SlotLayout layout_;
  std::atomic<TagCallback> callback_ = nullptr;
  std::atomic<HWND> window_ = nullptr;
  std::atomic<int> duplication_check_ = 0;

  mutable CriticalSection lock_;
  Bytes mask_;
  TagIdList seen_;
  TagIdMessageRecord slot_;
  std::shared_ptr<const Bytes> last_id_;  // A callback's bytes stay good until the next report.
};

}  // namespace ov410::readerfront
