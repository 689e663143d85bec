// The envelope of a request, and that of its reply.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/text.h"
#include "websvc/reply_body.h"

namespace ov410::websvc {

struct MethodCall {
  WideString name;
  std::vector<WideString> params;  // As the caller gave them.
  int field_count = 0;
};

// The form that is posted, in the ANSI code page.
std::string BuildRequestBody(const MethodCall& call);

enum class ReplyKind { kResultSets, kUpdate };

// What the reply to a successful call brings. Throws TlvxError for any other reply.
ReplyKind CheckReply(const ReplyBody& reply);

}  // namespace ov410::websvc
