#include <windows.h>

#include <memory>

#include "wince/src/gdi_object.h"

namespace wince {
namespace {

// With nothing to draw, a font is only a handle that has to be given back.
struct Font final : GdiObject {};

}  // namespace
}  // namespace wince

using namespace wince;

HFONT CreateFontIndirectW(const LOGFONTW* description) {
  if (!description) return Fail<HFONT>(ERROR_INVALID_PARAMETER);
  return static_cast<HFONT>(OpenHandle(std::make_shared<Font>()));
}

BOOL DeleteObject(HGDIOBJ object) { return Find<GdiObject>(object) && CloseHandle(object); }
