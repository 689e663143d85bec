// The board's hardware abstraction layer, as the simulated terminal has it on the layer too
// (wince/src/board_model.h): lines and switches read back what was last set, and the identity is
// that of a terminal that was never written to.

#include <cecalls.h>

#include "wince/src/board_model.h"
#include "windows/src/section.h"

namespace {

class Board {
 public:
  void Set(DWORD code, BYTE sub_code) {
    const Section::Lock lock(section_);
    switches_.Set(code, sub_code);
  }

  BYTE Answer(DWORD code, BYTE sub_code) {
    if (code == wince::kUartRouterCode && sub_code == wince::kGunGripQuery) return 0;
    const Section::Lock lock(section_);
    return switches_.Read(code, sub_code);
  }

  // Gives the size written, or 0 if the code is not the identity's.
  DWORD ServeIdentity(DWORD code, BYTE* output, DWORD output_size) {
    const Section::Lock lock(section_);
    return wince::ServeIdentity(code, identity_, {output, output ? output_size : 0});
  }

 private:
  Section section_;
  wince::BoardSwitches switches_;
  wince::IdentityBytes identity_ = wince::kNeverWrittenIdentity;
};

Board board;

}  // namespace

extern "C" BOOL WINAPI KernelIoControl(DWORD code, LPVOID input, DWORD input_size, LPVOID output,
                                       DWORD output_size, LPDWORD size_returned) {
  const BYTE* sub_code = input && input_size > 0 ? static_cast<const BYTE*>(input) : nullptr;
  const bool is_query = sub_code && output && output_size > 0;
  if (is_query) {
    *static_cast<BYTE*>(output) = board.Answer(code, *sub_code);
  } else if (sub_code) {
    board.Set(code, *sub_code);
  }
  const DWORD identity_size = board.ServeIdentity(code, static_cast<BYTE*>(output), output_size);
  if (size_returned) *size_returned = is_query ? 1 : identity_size;
  return TRUE;
}
