// One POST over WinInet.
#pragma once

#include <wininet.h>

#include <string>
#include <string_view>

namespace ov410::websvc {

struct Endpoint {
  std::u16string server;
  std::u16string object_path;  // With the query.
  INTERNET_PORT port = 0;
  bool secure = false;
};

// The server is empty if the text is no URL.
Endpoint SplitUrl(std::u16string_view url);

// Posts a form and gives the text of the reply. Throws TlvxError unless all of it came, with the
// status 200.
std::u16string PostRequest(const Endpoint& endpoint, std::string form);

}  // namespace ov410::websvc
