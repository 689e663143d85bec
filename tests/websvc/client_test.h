#pragma once

#include <ov410/telviorfid.h>

#include <string>

#include "tests/support/terminal_test.h"
#include "tests/websvc/http_replies.h"
#include "tests/websvc/loopback_server.h"

namespace ov410::test {

// A text of the library in UTF-8, which a failed test prints legibly; "(null)" for none.
std::string Utf8(const WCHAR* text);

// The body of a reply with one set, one field and one record.
std::string OneValue(const std::string& value);

// A started service whose one manager is ready to call a server.
class ClientTest : public TerminalTest {
 protected:
  static constexpr int kId = 0;

  ClientTest();
  ~ClientTest() override;

  // Makes a call to which the server sends these bytes.
  int Call(std::string reply);

  // Makes a query that brings this PARAMCOUNT and these result sets.
  int Select(std::string_view sets) { return Call(WithLength(Selected(sets))); }

  static std::string Error() { return Utf8(tlvxGetError(kId)); }
  static std::string Field(int field = 0) { return Utf8(tlvxDATA_GetField(kId, field)); }

  LoopbackServer server_;
};

}  // namespace ov410::test
