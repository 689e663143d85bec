#pragma once

#include <ras.h>
#include <windows.h>

#include <string_view>

#include "common/text.h"

namespace ov410::dialup {

// A caller's texts, any of which may be null or too long.
struct DialRequest {
  const WCHAR* entry;
  const WCHAR* device;
  const WCHAR* user;
  const WCHAR* password;
  const WCHAR* phone_number;
};

// Dials, adopts and hangs up the connection of a phone-book entry. The connection outlives it.
class CERasManager {
 public:
  // Gives 0 or an error number.
  DWORD Connect(const DialRequest& request, HWND window);

  // Whether the entry is known not to be connected afterwards. A connection that cannot be hung up
  // stays this manager's.
  bool Disconnect(const WCHAR* entry);

  // Hangs up once, and deletes the entry.
  void RemoveEntry(const WCHAR* entry);

  // 0 without a connection.
  int State() const;

 private:
  // If it is, its connection becomes this manager's.
  bool IsEntryConnected(WideView entry);

  DWORD DialEntry(const DialRequest& request, HWND window);
  bool HangUpEntry(WideView entry);

  HRASCONN connection_ = nullptr;
};

// Whether the name of a modem contains the text, in either case.
bool HasModemNamed(WideView text);

}  // namespace ov410::dialup
