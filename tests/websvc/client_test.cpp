#include "tests/websvc/client_test.h"

#include <utility>

#include "common/text.h"
#include "wince/control/process.h"

namespace ov410::test {

std::string Utf8(const WCHAR* text) { return text ? ToMultiByte(text, CP_UTF8) : "(null)"; }

std::string OneValue(const std::string& value) {
  return Selected(
      "<PARAMCOUNT>1</PARAMCOUNT><RECORDCOUNT>1</RECORDCOUNT><FIELDCOUNT>1</FIELDCOUNT>"
      "<NAME>V</NAME><F>" +
      value + "</F>");
}

ClientTest::ClientTest() {
  EXPECT_EQ(tlvxStartTlvxSvc(), 1);
  EXPECT_EQ(tlvxCreateTlvxMgr(), kId);
  EXPECT_EQ(tlvxSetConnectionInfo(kId, server_.Url().c_str(), 60), 1);
  EXPECT_EQ(tlvxSetMethodName(kId, u"Find"), 1);
  EXPECT_EQ(tlvxSetParamFieldCount(kId, 3), 1);
}

ClientTest::~ClientTest() { EXPECT_EQ(wince::control::OpenHandleCount(), 0u); }

int ClientTest::Call(std::string reply) {
  server_.Answer(std::move(reply));
  return tlvxExecuteMethod(kId);
}

}  // namespace ov410::test
