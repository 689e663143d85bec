// The phone book of the Remote Access Service, and the devices that its entries can name.

#include <mutex>
#include <string>
#include <utility>

#include "wince/control/dial_up.h"
#include "wince/src/errors.h"
#include "wince/src/forever.h"
#include "wince/src/ras_records.h"
#include "wince/src/text.h"

namespace wince {
namespace {

struct Entry {
  std::u16string name;
  RASENTRY properties{};
  std::vector<BYTE> configuration;
  std::u16string user;
  std::u16string password;
  std::u16string domain;
};

struct PhoneBook {
  Entry* Find(std::u16string_view name) {
    const auto found = std::ranges::find_if(
        entries, [name](const Entry& entry) { return EqualIgnoringCase(entry.name, name); });
    return found == entries.end() ? nullptr : &*found;
  }

  std::mutex mutex;
  std::vector<Entry> entries;
  std::vector<control::RasDevice> devices = {{RASDT_Modem, u"CDMA Modem"}};
};

bool IsValidName(std::u16string_view name) {
  return !name.empty() && name.size() <= RAS_MaxEntryName;
}

// Gives the result of `use`, which runs on the entry of that name under the phone book's lock.
template <typename Use>
DWORD WithEntry(std::u16string_view name, Use use) {
  auto& book = Forever<PhoneBook>();
  const std::lock_guard lock(book.mutex);
  Entry* entry = book.Find(name);
  return entry ? use(*entry) : ERROR_CANNOT_FIND_PHONEBOOK_ENTRY;
}

}  // namespace

std::optional<RASENTRY> PhoneBookEntry(std::u16string_view name) {
  auto& book = Forever<PhoneBook>();
  const std::lock_guard lock(book.mutex);
  const Entry* entry = book.Find(name);
  return entry ? std::optional(entry->properties) : std::nullopt;
}

void control::SetRasDevices(std::vector<RasDevice> devices) {
  auto& book = Forever<PhoneBook>();
  const std::lock_guard lock(book.mutex);
  book.devices = std::move(devices);
}

}  // namespace wince

using namespace wince;

DWORD RasEnumDevices(RASDEVINFO* devices, LPDWORD size, LPDWORD count) {
  if (MustFail(__func__)) return GetLastError();
  auto& book = Forever<PhoneBook>();
  const std::lock_guard lock(book.mutex);
  std::vector<RASDEVINFO> list;
  for (const auto& device : book.devices) {
    RASDEVINFO& record = list.emplace_back();
    SetField(record.szDeviceType, device.type);
    SetField(record.szDeviceName, device.name);
  }
  return DeliverList(list, devices, size, count);
}

DWORD RasValidateEntryName(LPCWSTR, LPCWSTR name) {
  if (!IsValidName(ViewOf(name))) return ERROR_INVALID_PARAMETER;
  return PhoneBookEntry(name) ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS;
}

DWORD RasEnumEntries(LPCWSTR, LPCWSTR, RASENTRYNAME* names, LPDWORD size, LPDWORD count) {
  if (MustFail(__func__)) return GetLastError();
  auto& book = Forever<PhoneBook>();
  const std::lock_guard lock(book.mutex);
  std::vector<RASENTRYNAME> list;
  for (const Entry& entry : book.entries) SetField(list.emplace_back().szEntryName, entry.name);
  return DeliverList(list, names, size, count);
}

DWORD RasSetEntryProperties(LPCWSTR, LPCWSTR name, RASENTRY* properties, DWORD entry_size,
                            LPBYTE configuration, DWORD configuration_size) {
  if (MustFail(__func__)) return GetLastError();
  if (!IsValidName(ViewOf(name))) return ERROR_INVALID_PARAMETER;
  if (!HasItsSize(properties) || entry_size != sizeof(RASENTRY)) return ERROR_INVALID_SIZE;

  auto& book = Forever<PhoneBook>();
  const std::lock_guard lock(book.mutex);
  Entry* entry = book.Find(name);
  if (!entry) entry = &book.entries.emplace_back();
  entry->name = name;
  entry->properties = *properties;
  if (configuration) entry->configuration.assign(configuration, configuration + configuration_size);
  return ERROR_SUCCESS;
}

DWORD RasGetEntryProperties(LPCWSTR, LPCWSTR name, RASENTRY* properties, LPDWORD entry_size,
                            LPBYTE configuration, LPDWORD configuration_size) {
  if (MustFail(__func__)) return GetLastError();
  if (!HasItsSize(properties) || *entry_size < sizeof(RASENTRY)) return ERROR_INVALID_SIZE;
  return WithEntry(ViewOf(name), [&](const Entry& entry) {
    *properties = entry.properties;
    if (!configuration) return ERROR_SUCCESS;
    const DWORD capacity = std::exchange(*configuration_size, entry.configuration.size());
    if (capacity < entry.configuration.size()) return ERROR_BUFFER_TOO_SMALL;
    std::ranges::copy(entry.configuration, configuration);
    return ERROR_SUCCESS;
  });
}

DWORD RasDeleteEntry(LPCWSTR, LPCWSTR name) {
  return WithEntry(ViewOf(name), [](const Entry& entry) {
    auto& entries = Forever<PhoneBook>().entries;
    entries.erase(entries.begin() + (&entry - entries.data()));
    return ERROR_SUCCESS;
  });
}

DWORD RasSetEntryDialParams(LPCWSTR, RASDIALPARAMS* parameters, BOOL remove_password) {
  if (MustFail(__func__)) return GetLastError();
  if (!HasItsSize(parameters)) return ERROR_INVALID_SIZE;
  return WithEntry(parameters->szEntryName, [&](Entry& entry) {
    entry.user = parameters->szUserName;
    entry.password = remove_password ? u"" : parameters->szPassword;
    entry.domain = parameters->szDomain;
    return ERROR_SUCCESS;
  });
}

DWORD RasGetEntryDialParams(LPCWSTR, RASDIALPARAMS* parameters, BOOL* has_password) {
  if (MustFail(__func__)) return GetLastError();
  if (!HasItsSize(parameters)) return ERROR_INVALID_SIZE;
  return WithEntry(parameters->szEntryName, [&](const Entry& entry) {
    SetField(parameters->szUserName, entry.user);
    SetField(parameters->szPassword, entry.password);
    SetField(parameters->szDomain, entry.domain);
    *has_password = !entry.password.empty();
    return ERROR_SUCCESS;
  });
}
