// One POST over WinInet.
#pragma once

#include <wininet.h>

#include <string>
#include <string_view>

#include "common/text.h"
#include "websvc/reply_body.h"

namespace ov410::websvc {

struct Endpoint {
  WideString server;
  WideString object_path;  // With the query.
  INTERNET_PORT port = 0;
  bool secure = false;
};

// The server is empty if the text is no URL.
Endpoint SplitUrl(WideView url);

// Posts a form and gives the reply. Throws TlvxError unless all of it came, with the status 200.
ReplyBody PostRequest(const Endpoint& endpoint, std::string form);

}  // namespace ov410::websvc
