#include <ov410/telviorfid.h>

#include "common/loaded_library.h"
#include "tests/support/terminal_test.h"
#include "tests/websvc/http_replies.h"
#include "tests/websvc/loopback_server.h"
#include "wince/control/process.h"

namespace ov410::test {
namespace {

using WebServiceLibrary = TerminalTest;

// This program has zlib, and so zlib's uncompress2, long before it loads the library.
TEST_F(WebServiceLibrary, UnloadsWithItsServiceOpenAndStartsAfresh) {
  LoopbackServer server;
  server.Answer(WithLength(Gzip(Selected("<PARAMCOUNT>1</PARAMCOUNT>")), kOkInGzip));

  for (int round = 0; round < 3; ++round) {
    LoadedLibrary library(u"TELVIORFID.dll");
    ASSERT_TRUE(library);
    EXPECT_EQ(OV410_FIND_EXPORT(library, tlvxCreateTlvxMgr)(), -1);
    OV410_FIND_EXPORT(library, tlvxStartTlvxSvc)();
    const int id = OV410_FIND_EXPORT(library, tlvxCreateTlvxMgr)();
    OV410_FIND_EXPORT(library, tlvxSetConnectionInfo)(id, server.Url().c_str(), 60);
    OV410_FIND_EXPORT(library, tlvxSetParamFieldCount)(id, 1);
    EXPECT_EQ(OV410_FIND_EXPORT(library, tlvxExecuteQuery)(id), 1);

    library.Free();
    EXPECT_FALSE(wince::control::IsLibraryLoaded(u"TELVIORFID.dll"));
  }
}

// Its .def file fixes an ordinal for each export, and a program may find them by those alone.
TEST_F(WebServiceLibrary, FindsEachExportByItsFixedOrdinal) {
  const HMODULE library = LoadLibraryW(u"TELVIORFID.dll");
  ASSERT_NE(library, nullptr);
  const auto by_ordinal = [library](UINT_PTR ordinal) {
    return GetProcAddressW(library, reinterpret_cast<LPCWSTR>(ordinal));
  };
  EXPECT_EQ(by_ordinal(1), GetProcAddressW(library, u"tlvxStartTlvxSvc"));
  EXPECT_EQ(by_ordinal(3), GetProcAddressW(library, u"tlvxCreateTlvxMgr"));
  EXPECT_EQ(by_ordinal(41), GetProcAddressW(library, u"nTelvioRFID"));
  EXPECT_NE(by_ordinal(41), nullptr);
  EXPECT_EQ(by_ordinal(42), nullptr);
  EXPECT_EQ(GetLastError(), DWORD{ERROR_PROC_NOT_FOUND});
  FreeLibrary(library);
}

}  // namespace
}  // namespace ov410::test
