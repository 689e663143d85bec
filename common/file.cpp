#include "common/file.h"

#include <algorithm>

namespace ov410 {

File::File(const WCHAR* path, DWORD access, DWORD disposition, DWORD share_mode, DWORD attributes)
    : handle_(OwnFileHandle(
          CreateFileW(path, access, share_mode, nullptr, disposition, attributes, nullptr))) {}

Bytes File::Read(std::size_t limit) {
  const DWORD file_size = GetFileSize(handle_.get(), nullptr);
  if (file_size == INVALID_FILE_SIZE) return {};
  Bytes bytes(std::min<std::size_t>(limit, file_size));
  DWORD count = 0;
  ReadFile(handle_.get(), bytes.data(), bytes.size(), &count, nullptr);
  bytes.resize(count);
  return bytes;
}

bool File::Write(ByteView bytes) {
  DWORD written = 0;
  return WriteFile(handle_.get(), bytes.data(), bytes.size(), &written, nullptr) &&
         written == bytes.size();
}

bool File::MoveTo(DWORD origin) {
  return SetFilePointer(handle_.get(), 0, nullptr, origin) != INVALID_SET_FILE_POINTER;
}

bool File::Close() { return CloseHandle(handle_.release()); }

bool AppendToFile(const WCHAR* path, ByteView bytes) {
  File file(path, GENERIC_WRITE, OPEN_ALWAYS);
  return file.MoveTo(FILE_END) && file.Write(bytes);
}

}  // namespace ov410
