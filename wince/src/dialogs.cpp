// Modeless dialogs, made from templates in memory.

#include "wince/src/dialogs.h"

#include <cstring>
#include <string>

#include "wince/src/desktop.h"
#include "wince/src/errors.h"

namespace wince {
namespace {

static_assert(sizeof(DLGTEMPLATE) == 18 && sizeof(DLGITEMTEMPLATE) == 18);

class TemplateReader {
 public:
  explicit TemplateReader(const DLGTEMPLATE* start)
      : start_(reinterpret_cast<const BYTE*>(start)) {}

  template <typename Field>
  Field Read() {
    Field field;
    std::memcpy(&field, start_ + offset_, sizeof field);
    Skip(sizeof field);
    return field;
  }

  // Empty for a name that is given as a number.
  std::u16string ReadName() {
    constexpr WCHAR kNumberFollows = 0xFFFF;
    std::u16string name;
    WCHAR next = Read<WCHAR>();
    if (next == kNumberFollows) {
      Skip(sizeof(WORD));
      return name;
    }
    for (; next != 0; next = Read<WCHAR>()) name += next;
    return name;
  }

  void Skip(std::size_t bytes) { offset_ += bytes; }
  void Align() { offset_ = (offset_ + sizeof(DWORD) - 1) / sizeof(DWORD) * sizeof(DWORD); }

 private:
  const BYTE* const start_;
  std::size_t offset_ = 0;
};

bool CreateControl(TemplateReader& reader, HWND dialog, HINSTANCE instance) {
  reader.Align();
  const auto item = reader.Read<DLGITEMTEMPLATE>();
  const std::u16string class_name = reader.ReadName();
  const std::u16string text = reader.ReadName();
  reader.Skip(reader.Read<WORD>());
  return CreateWindowExW(item.dwExtendedStyle, class_name.c_str(), text.c_str(),
                         item.style | WS_CHILD, item.x, item.y, item.cx, item.cy, dialog,
                         reinterpret_cast<HMENU>(UINT_PTR{item.id}), instance, nullptr);
}

DLGPROC ProcedureOf(HWND dialog) {
  const SystemLock lock;
  const Window* window = DesktopUnder(lock).FindWindow(dialog);
  return window ? window->dialog.procedure : nullptr;
}

}  // namespace

LRESULT DialogClassProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  const DLGPROC procedure = ProcedureOf(window);
  if (procedure && procedure(window, message, wparam, lparam)) return 0;
  if (message != WM_CLOSE) return DefWindowProcW(window, message, wparam, lparam);
  PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
  return 0;
}

}  // namespace wince

using namespace wince;

HWND CreateDialogIndirectParamW(HINSTANCE instance, const DLGTEMPLATE* dialog_template, HWND owner,
                                DLGPROC procedure, LPARAM parameter) {
  if (!dialog_template) return Fail<HWND>(ERROR_INVALID_PARAMETER);

  TemplateReader reader(dialog_template);
  const auto head = reader.Read<DLGTEMPLATE>();
  reader.ReadName();  // The menu.
  reader.ReadName();  // The class.
  const std::u16string title = reader.ReadName();
  if (head.style & DS_SETFONT) {
    reader.Skip(sizeof(WORD));
    reader.ReadName();
  }

  const HWND dialog =
      CreateWindowExW(head.dwExtendedStyle, u"Dialog", title.c_str(), head.style, head.x, head.y,
                      head.cx, head.cy, owner, nullptr, instance, nullptr);
  if (!dialog) return nullptr;
  for (int i = 0; i < head.cdit; ++i) {
    if (!CreateControl(reader, dialog, instance)) {
      DestroyWindow(dialog);
      return nullptr;
    }
  }

  DesktopUnder(SystemLock()).FindWindow(dialog)->dialog.procedure = procedure;
  SendMessageW(dialog, WM_INITDIALOG, 0, parameter);
  return IsWindow(dialog) ? dialog : nullptr;
}

HWND GetDlgItem(HWND dialog, int id) {
  const SystemLock lock;
  for (const auto& [handle, window] : DesktopUnder(lock).windows) {
    if (dialog && window.parent == dialog && reinterpret_cast<INT_PTR>(window.menu) == id) {
      return handle;
    }
  }
  return Fail<HWND>(ERROR_INVALID_WINDOW_HANDLE);
}

LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT message, WPARAM wparam, LPARAM lparam) {
  return SendMessageW(GetDlgItem(dialog, id), message, wparam, lparam);
}
