// What the phone book and the connections of the Remote Access Service share.
#pragma once

#include <ras.h>
#include <raserror.h>
#include <windows.h>

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

namespace wince {

static_assert(sizeof(RASDEVINFO) == 296 && sizeof(RASENTRYNAME) == 48);
static_assert(sizeof(RASDIALPARAMS) == 1464 && sizeof(RASCONNSTATUS) == 304);
static_assert(sizeof(void*) != 4 || sizeof(RASCONN) == 52);

template <typename Record>
bool HasItsSize(const Record* record) {
  return record && record->dwSize == sizeof(Record);
}

template <std::size_t kCapacity>
void SetField(WCHAR (&field)[kCapacity], std::u16string_view text) {
  field[text.copy(field, kCapacity - 1)] = u'\0';
}

// Hands a list to the caller of one of the RasEnum... functions.
template <typename Record>
DWORD DeliverList(const std::vector<Record>& list, Record* buffer, LPDWORD size, LPDWORD count) {
  if (buffer && !HasItsSize(buffer)) return ERROR_INVALID_SIZE;
  const std::size_t capacity = buffer ? *size / sizeof(Record) : 0;
  *size = list.size() * sizeof(Record);
  *count = list.size();
  if (list.size() > capacity) return ERROR_BUFFER_TOO_SMALL;
  std::ranges::copy(list, buffer);
  for (std::size_t i = 0; i < list.size(); ++i) buffer[i].dwSize = sizeof(Record);
  return ERROR_SUCCESS;
}

std::optional<RASENTRY> PhoneBookEntry(std::u16string_view name);

}  // namespace wince
