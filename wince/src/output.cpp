// Debug output and message boxes.

#include "wince/control/output.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>

#include "wince/src/forever.h"
#include "wince/src/journal.h"
#include "wince/src/text.h"

namespace wince {
namespace {

struct Output {
  // The variable is read as the Output is built, so a later change to it has no effect on that
  // object. Only exactly "1" turns the echo to stderr on.
  Output() {
    const char* setting = std::getenv("TERMINAL_DEBUG");
    shows_debug_output = setting && std::string_view(setting) == "1";
  }

  bool shows_debug_output;
  Journal<std::u16string> debug_output;
  Journal<control::ShownBox> boxes;
};

}  // namespace

std::vector<control::ShownBox> control::TakeMessageBoxes() {
  return Forever<Output>().boxes.Take();
}

std::vector<std::u16string> control::TakeDebugOutput() {
  return Forever<Output>().debug_output.Take();
}

}  // namespace wince

using namespace wince;

void OutputDebugStringW(LPCWSTR text) {
  auto& output = Forever<Output>();
  if (output.shows_debug_output) std::fputs(ToUtf8(ViewOf(text)).c_str(), stderr);
  // Recorded even when nothing is echoed, so TakeDebugOutput does not depend on the setting.
  output.debug_output.Add(std::u16string(ViewOf(text)));
}

int MessageBoxW(HWND, LPCWSTR text, LPCWSTR caption, UINT) {
  control::ShownBox box{std::u16string(ViewOf(text)), std::u16string(ViewOf(caption))};
  // The test is on the caller's pointer: a null caption prints as "[message box]", an empty one as
  // "[]".
  std::fprintf(stderr, "[%s] %s\n", caption ? ToUtf8(box.caption).c_str() : "message box",
               ToUtf8(box.text).c_str());
  Forever<Output>().boxes.Add(std::move(box));
  // Nobody is asked: the answer is IDOK whatever buttons the type calls for.
  return IDOK;
}
