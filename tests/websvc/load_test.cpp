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

}  // namespace
}  // namespace ov410::test
