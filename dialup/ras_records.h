// The records that the Remote Access Service takes and gives.
#pragma once

#include <ras.h>
#include <raserror.h>
#include <windows.h>

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "common/text.h"

namespace ov410::dialup {

// All zero but for its size field.
template <typename Record>
Record Blank() {
  Record record{};
  record.dwSize = sizeof record;
  return record;
}

template <std::size_t kCapacity>
void SetField(WCHAR (&field)[kCapacity], WideView text) {
  CopyText(text, field, kCapacity);
}

// The records that `enumerate` gives, or nothing if it fails. It takes a buffer, its size and a
// place for the count, and is called again with a larger buffer if it asks for one.
template <typename Record, typename Enumerate>
std::optional<std::vector<Record>> ListRecords(Enumerate enumerate) {
  std::vector<Record> records;
  DWORD count = 1;
  const auto list = [&] {
    records.assign(count, Blank<Record>());
    DWORD size = records.size() * sizeof(Record);
    return enumerate(records.data(), &size, &count);
  };
  DWORD result = list();
  if (result == ERROR_BUFFER_TOO_SMALL || result == ERROR_NOT_ENOUGH_MEMORY) result = list();
  if (result != ERROR_SUCCESS) return std::nullopt;
  records.resize(count);
  return records;
}

}  // namespace ov410::dialup
