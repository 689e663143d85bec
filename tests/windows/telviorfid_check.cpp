// TELVIORFID calls a server on 127.0.0.1 through the system's WinInet: parameters that need
// escaping, a reply in gzip with two result sets to walk, and a missing page.
//
//   telviorfid_check PORT

#include <ov410/telviorfid.h>
#include <windows.h>

#include <string>

#include "tests/windows/check.h"
#include "tests/windows/program.h"

namespace {

using ov410::wine::Narrow;

constexpr int kId = 0;

std::string Utf8(const WCHAR* text) { return Narrow(text, CP_UTF8); }

std::wstring Url(const char* port, const wchar_t* path) {
  std::wstring url = L"http://127.0.0.1:";
  for (const char* digit = port; *digit; ++digit) url += static_cast<wchar_t>(*digit);
  return url + path;
}

// The current set's records, as "field,field|field,field".
std::string Records() {
  std::string records;
  tlvxDATA_MoveFirst(kId);
  for (int record = 0; record < tlvxDATA_GetRecordCount(kId); ++record) {
    if (record > 0) records += '|';
    for (int field = 0; field < tlvxDATA_GetFieldCount(kId); ++field) {
      if (field > 0) records += ',';
      records += Utf8(tlvxDATA_GetField(kId, field));
    }
    tlvxDATA_MoveNext(kId);
  }
  return records;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  // The library writes its debug file to the current directory.
  WCHAR temporary[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, temporary);
  SetCurrentDirectoryW(temporary);

  EXPECT_EQ(tlvxStartTlvxSvc(), 1);
  EXPECT_EQ(tlvxCreateTlvxMgr(), kId);
  EXPECT_EQ(tlvxSetConnectionInfo(kId, Url(argv[1], L"/assets/find").c_str(), 60), 1);
  EXPECT_EQ(tlvxSetMethodName(kId, L"Find"), 1);

  // The server compares the bodies that it receives.
  EXPECT_EQ(tlvxSetParamFieldCount(kId, 2), 1);
  EXPECT_EQ(tlvxAddParam(kId, L"  a b+c=d%\t"), 1);
  EXPECT_EQ(tlvxAddParam(kId, L"</PARAM>&"), 1);
  if (EXPECT_EQ(tlvxExecuteMethod(kId), 1)) {
    EXPECT_TEXT(Utf8(tlvxDATA_GetFieldAtName(kId, L"V")), "found");
  } else {
    EXPECT_TEXT(Utf8(tlvxGetError(kId)), "");
  }

  EXPECT_EQ(tlvxEmptyParam(kId), 1);
  EXPECT_EQ(tlvxSetParamFieldCount(kId, 1), 1);
  EXPECT_EQ(tlvxAddParam(kId, L"all"), 1);
  if (EXPECT_EQ(tlvxExecuteQuery(kId), 1)) {
    EXPECT_EQ(tlvxDATA_GetResultSetCount(kId), 2);
    EXPECT_EQ(tlvxDATA_GetResultSet(kId), 0);
    EXPECT_TEXT(Utf8(tlvxDATA_GetFieldName(kId, 1)), "OWNER");
    EXPECT_TEXT(Records(), "3000A1,Kim|3000B2,Lee");
    EXPECT_EQ(tlvxDATA_MoveRecordSet(kId, 1), 1);
    EXPECT_TEXT(Utf8(tlvxDATA_GetFieldAtName(kId, L" OWNER ")), "Lee");
    EXPECT_EQ(tlvxDATA_MoveNextResultSet(kId), 1);
    EXPECT_EQ(tlvxDATA_GetResultSet(kId), 1);
    EXPECT_TEXT(Utf8(tlvxDATA_GetFieldNameAt(kId, 1, 0)), "TOTAL");
    EXPECT_TEXT(Records(), "2");
    EXPECT_TEXT(Utf8(tlvxDATA_GetFieldAtAll(kId, 0, 0, L"EPC")), "3000A1");
  } else {
    EXPECT_TEXT(Utf8(tlvxGetError(kId)), "");
  }

  // A failed call leaves the result sets as they were.
  EXPECT_EQ(tlvxSetConnectionInfo(kId, Url(argv[1], L"/gone").c_str(), 60), 1);
  EXPECT_EQ(tlvxExecuteMethod(kId), 0);
  EXPECT_TEXT(Utf8(tlvxGetError(kId)), "Not Found");
  EXPECT_TEXT(Utf8(tlvxDATA_GetFieldAtRs(kId, 0, 1, 0)), "3000B2");

  EXPECT_EQ(tlvxCloseTlvxSvc(), 1);
  return ov410::wine::Verdict("TELVIORFID");
}
