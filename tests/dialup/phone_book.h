// The terminal's phone book and connections, as the dial-up tests set and see them.
#pragma once

#include <ras.h>

#include <string>
#include <vector>

#include "dialup/ras_records.h"
#include "tests/support/terminal_test.h"
#include "wince/control/dial_up.h"

namespace ov410::test {

using dialup::Blank;
using Texts = std::vector<std::u16string>;

// An entry with the number "1501", the user "kim", the password "secret" and the domain "depot",
// on a device of its own that has the entry's name unless another is given.
inline RASDIALPARAMS AddEntry(const WCHAR* name, const WCHAR* device = nullptr) {
  auto entry = Blank<RASENTRY>();
  dialup::SetField(entry.szLocalPhoneNumber, u"1501");
  dialup::SetField(entry.szDeviceName, device ? device : name);
  EXPECT_EQ(RasSetEntryProperties(nullptr, name, &entry, sizeof entry, nullptr, 0), 0u);
  RASDIALPARAMS parameters{sizeof parameters, u"", u"", u"", u"kim", u"secret", u"depot"};
  dialup::SetField(parameters.szEntryName, name);
  EXPECT_EQ(RasSetEntryDialParams(nullptr, &parameters, FALSE), 0u);
  return parameters;
}

// Entry, number, callback number, user, password and domain of each dial since the last time.
inline std::vector<Texts> TakeDialled() {
  std::vector<Texts> dials;
  for (const auto& dial : wince::control::TakeDials()) {
    dials.push_back({dial.szEntryName, dial.szPhoneNumber, dial.szCallbackNumber, dial.szUserName,
                     dial.szPassword, dial.szDomain});
  }
  return dials;
}

inline std::size_t ConnectionCount() {
  DWORD size = 0;
  DWORD count = 0;
  RasEnumConnections(nullptr, &size, &count);
  return count;
}

}  // namespace ov410::test
