#include "common/device/identity.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "common/bytes.h"
#include "common/device/board.h"
#include "common/device/configuration.h"
#include "common/registry_key.h"
#include "common/text.h"

namespace ov410 {
namespace {

constexpr std::size_t kBufferSize = 60;
constexpr WideView kDeviceIdPrefix = TEXT("0000");

// The board's identity record.
constexpr std::size_t kRecordSize = 16;
constexpr std::size_t kSerialNumberOffset = 4;
constexpr std::uint8_t kErased = 0xFF;

// The device ID in the registry. A full one has no terminator.
constexpr WCHAR kCacheName[] = TEXT("unique");
constexpr std::size_t kCacheBytes = 32;

std::optional<WideString> SerialNumberFromCache() {
  auto device_id = RegistryKey::Open(HKEY_CURRENT_USER, kConfigKey)
                       .GetString(kCacheName, kBufferSize * sizeof(WCHAR));
  if (device_id) device_id->erase(0, kDeviceIdPrefix.size());
  return device_id;
}

std::optional<WideString> SerialNumberFromBoard() {
  std::array<std::uint8_t, kRecordSize> record;
  record.fill(kErased);
  if (!Board().Read(ControlCode::kReadIdentity, record)) return std::nullopt;
  if (std::ranges::count(record, kErased) == std::ssize(record)) return std::nullopt;
  const std::string_view field = AsText(record).substr(kSerialNumberOffset);
  return ToWide(TextAt(field.data(), field.size()));
}

std::optional<WideString> SerialNumber() {
  if (auto cached = SerialNumberFromCache()) return cached;
  auto serial_number = SerialNumberFromBoard();
  if (serial_number) {
    RegistryKey::Create(HKEY_CURRENT_USER, kConfigKey)
        .SetString(kCacheName, WideString(kDeviceIdPrefix) + *serial_number, kCacheBytes);
  }
  return serial_number;
}

bool CopySerialNumber(WideView prefix, WCHAR* buffer) {
  if (!buffer) return false;
  const auto serial_number = SerialNumber();
  CopyText(serial_number ? WideString(prefix) + *serial_number : TEXT("No Device ID"), buffer,
           kBufferSize);
  return serial_number.has_value();
}

}  // namespace

bool ReadSerialNumber(WCHAR* buffer) { return CopySerialNumber({}, buffer); }

bool ReadDeviceId(WCHAR* buffer) { return CopySerialNumber(kDeviceIdPrefix, buffer); }

}  // namespace ov410
