#pragma once

#include <windows.h>

#include <cstddef>

#include "common/bytes.h"
#include "common/unique_handle.h"

namespace ov410 {

// A file of the device. On one that could not be opened everything fails.
class File {
 public:
  // The arguments are those of CreateFileW.
  File(const WCHAR* path, DWORD access, DWORD disposition, DWORD share_mode = FILE_SHARE_READ,
       DWORD attributes = FILE_ATTRIBUTE_NORMAL);

  explicit operator bool() const { return handle_ != nullptr; }

  // The next `limit` bytes, or as many of them as could be read.
  Bytes Read(std::size_t limit);

  // Whether all of the bytes were written.
  bool Write(ByteView bytes);

  // Moves to FILE_BEGIN or FILE_END.
  bool MoveTo(DWORD origin);

  bool Close();

 private:
  UniqueHandle handle_;
};

// Adds to the end of a log, which is created if need be.
bool AppendToFile(const WCHAR* path, ByteView bytes);

}  // namespace ov410
