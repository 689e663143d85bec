/*
 * Keeps a journal of the programs that callers ask to launch; ShellExecuteEx adds a checked
 * request and starts nothing itself, and TakeShellRequests hands the entries out.
 */
#include "wince/control/shell.h"

#include <shellapi.h>

#include "wince/src/errors.h"
#include "wince/src/forever.h"
#include "wince/src/journal.h"
#include "wince/src/text.h"

namespace wince {

static_assert(sizeof(void*) != 4 || sizeof(SHELLEXECUTEINFO) == 60);

std::vector<control::ShellRequest> control::TakeShellRequests() {
  return Forever<Journal<ShellRequest>>().Take();
}

}  // namespace wince

using namespace wince;

BOOL ShellExecuteEx(SHELLEXECUTEINFO* request) {
  if (MustFail(__func__)) return FALSE;
  if (!request || request->cbSize != sizeof *request) return Fail(ERROR_INVALID_PARAMETER);
  // ViewOf turns null into empty text, so lpFile is not null when the entry is built.
  if (ViewOf(request->lpFile).empty()) return Fail(ERROR_FILE_NOT_FOUND);
  Forever<Journal<control::ShellRequest>>().Add(
      {std::u16string(ViewOf(request->lpVerb)), request->lpFile,
       std::u16string(ViewOf(request->lpParameters)), request->nShow});
  return TRUE;
}
