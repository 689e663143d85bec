// Files, and the calls that files and devices share.

#include <fcntl.h>
#include <sys/stat.h>
#include <windows.h>

#include <algorithm>

#include "wince/src/descriptor.h"
#include "wince/src/devices.h"
#include "wince/src/handles.h"
#include "wince/src/paths.h"
#include "wince/src/text.h"

namespace wince {
namespace {

DWORD ErrorOfHost() {
  switch (errno) {
    case ENOENT:
      return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
      return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EBADF:
    case EISDIR:
    case EPERM:
    case EROFS:
      return ERROR_ACCESS_DENIED;
    case ENOSPC:
      return ERROR_DISK_FULL;
    case EINVAL:
      return ERROR_INVALID_PARAMETER;
    default:
      return ERROR_GEN_FAILURE;
  }
}

struct File final : Stream {
  explicit File(Descriptor opened) : descriptor(std::move(opened)) {}

  std::optional<DWORD> Read(std::span<BYTE> buffer) override {
    const ssize_t size = TEMP_FAILURE_RETRY(read(descriptor.get(), buffer.data(), buffer.size()));
    if (size < 0) return Fail(ErrorOfHost(), std::nullopt);
    return size;
  }

  std::optional<DWORD> Write(std::span<const BYTE> bytes) override {
    if (!descriptor.WriteAll(std::as_bytes(bytes))) return Fail(ErrorOfHost(), std::nullopt);
    return bytes.size();
  }

  const Descriptor descriptor;
};

std::shared_ptr<Object> OpenFile(std::u16string_view name, DWORD access, DWORD disposition) {
  int flags = !(access & GENERIC_WRITE) ? O_RDONLY : (access & GENERIC_READ) ? O_RDWR : O_WRONLY;
  switch (disposition) {
    case CREATE_ALWAYS:
      flags |= O_CREAT | O_TRUNC;
      break;
    case OPEN_ALWAYS:
      flags |= O_CREAT;
      break;
    case OPEN_EXISTING:
      break;
    default:
      return Fail(ERROR_INVALID_PARAMETER, nullptr);
  }

  const auto path = HostPath(name);
  std::error_code ignored;
  const auto before = std::filesystem::status(path, ignored);
  if (is_directory(before)) return Fail(ERROR_ACCESS_DENIED, nullptr);

  Descriptor descriptor(open(path.c_str(), flags | O_CLOEXEC, 0666));
  if (!descriptor) return Fail(ErrorOfHost(), nullptr);
  SetLastError((flags & O_CREAT) && exists(before) ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return std::make_shared<File>(std::move(descriptor));
}

BOOL Report(std::optional<DWORD> size, LPDWORD size_out) {
  if (size_out) *size_out = size.value_or(0);
  return size.has_value();
}

}  // namespace
}  // namespace wince

using namespace wince;

HANDLE CreateFileW(LPCWSTR name, DWORD access, DWORD, LPSECURITY_ATTRIBUTES, DWORD disposition,
                   DWORD, HANDLE) {
  if (MustFail(__func__)) return INVALID_HANDLE_VALUE;
  const std::u16string_view path = ViewOf(name);
  const auto object =
      path.ends_with(u':') ? OpenNamedDevice(path) : OpenFile(path, access, disposition);
  return object ? OpenHandle(object) : INVALID_HANDLE_VALUE;
}

BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD size, LPDWORD size_read, LPOVERLAPPED) {
  const auto stream = MustFail(__func__) ? nullptr : Find<Stream>(file);
  return Report(stream ? stream->Read({static_cast<BYTE*>(buffer), size}) : std::nullopt,
                size_read);
}

BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD size, LPDWORD size_written, LPOVERLAPPED) {
  const auto stream = MustFail(__func__) ? nullptr : Find<Stream>(file);
  return Report(stream ? stream->Write({static_cast<const BYTE*>(buffer), size}) : std::nullopt,
                size_written);
}

DWORD SetFilePointer(HANDLE handle, LONG distance, LONG*, DWORD origin) {
  const auto file = Find<File>(handle);
  if (!file) return INVALID_SET_FILE_POINTER;
  const int whence = origin == FILE_BEGIN ? SEEK_SET : origin == FILE_END ? SEEK_END : SEEK_CUR;
  const off_t position = lseek(file->descriptor.get(), distance, whence);
  return position < 0 ? Fail(ErrorOfHost(), INVALID_SET_FILE_POINTER) : position;
}

DWORD GetFileSize(HANDLE handle, LPDWORD) {
  const auto file = Find<File>(handle);
  if (!file) return INVALID_FILE_SIZE;
  struct stat status {};
  if (fstat(file->descriptor.get(), &status) != 0) return Fail(ErrorOfHost(), INVALID_FILE_SIZE);
  return std::min<std::uint64_t>(status.st_size, INVALID_FILE_SIZE);
}

BOOL DeleteFileW(LPCWSTR name) {
  return unlink(HostPath(ViewOf(name)).c_str()) == 0 ? TRUE : Fail(ErrorOfHost());
}
