// The byte records in which callers of the Gen2 kinds pass IDs and user data.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <optional>

#include "common/bytes.h"
#include "readerfront/gen2_tag.h"

namespace ov410::readerfront {

// The most that "N" and KWAN move in one call.
inline constexpr std::size_t kMaxUserDataSize = 512;
inline constexpr std::size_t kMaxTransferSize = 560;

// A start byte, a length byte and, for a write, the ID.
class IdRecord {
 public:
  explicit IdRecord(const BYTE* bytes) : bytes_(bytes) {}

  int start() const { return bytes_[0]; }
  std::size_t length() const { return bytes_[1]; }
  ByteView Id() const { return Id(length()); }
  ByteView Id(std::size_t size) const { return {bytes_ + 2, size}; }

  // For the kinds on which the start byte chooses between the PC word and the EPC.
  std::optional<TagAddress> SelectedAddress() const {
    if (start() > 1) return std::nullopt;
    return start() == 0 ? kPcAddress : kEpcAddress;
  }

 private:
  const BYTE* bytes_;
};

// A user-data record is a word address in one byte, then the data.
inline TagAddress UserAddressOf(const BYTE* record) { return {kUserBank, record[0]}; }

// A negative length counts as none.
inline std::size_t SizeOf(int length) { return std::max(length, 0); }
inline ByteView UserDataOf(const BYTE* record, int length) { return {record + 1, SizeOf(length)}; }

// These give whether there was any data to copy.

inline bool CopyOut(std::optional<ByteView> data, BYTE* buffer) {
  if (data) std::ranges::copy(*data, buffer);
  return data.has_value();
}

inline bool CopyOutCounted(std::optional<ByteView> data, BYTE* record) {
  if (data) record[0] = static_cast<BYTE>(data->size());
  return CopyOut(data, record + 1);
}

}  // namespace ov410::readerfront
