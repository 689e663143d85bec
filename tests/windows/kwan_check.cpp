// KWAN210LIB on COM8 keeps the tags of a fragmented, noisy packet stream in its sorted table: one
// record for each tag, with the times it was seen.

#include <ov410/kwan210lib.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/hex.h"
#include "tests/windows/check.h"
#include "tests/windows/program.h"

namespace {

using ov410::wine::PumpUntil;

std::string IdAt(int index) {
  BYTE id[KW_MAX_TAG_SIZE] = {};
  const int length = KwGetTagUID(index, id);
  return ov410::ToHex({id, id + std::max(length, 0)});
}

}  // namespace

int main() {
  EXPECT_EQ(KwInstanceOpen(), 1);
  EXPECT_EQ(KwConnect(L"COM8:"), 1);
  // Seven readings of three tags come in pieces of seven bytes.
  PumpUntil(15'000,
            [] { return KwGetTagReadCount(0) + KwGetTagReadCount(1) + KwGetTagReadCount(2) == 7; });
  PumpUntil(300, [] { return false; });

  EXPECT_EQ(KwGetTagUIDCount(), 3);
  EXPECT_TEXT(IdAt(0), "A1B2C3D4");
  EXPECT_TEXT(IdAt(1), "B0B0B0B0");
  EXPECT_TEXT(IdAt(2), "C0FFEE01");
  EXPECT_EQ(KwGetTagReadCount(0), 3);
  EXPECT_EQ(KwGetTagReadCount(1), 2);
  EXPECT_EQ(KwGetTagReadCount(2), 2);
  EXPECT_EQ(IdAt(3).size(), 0);
  KwDisconnect();
  KwInstanceClose();
  return ov410::wine::Verdict("KWAN210LIB");
}
