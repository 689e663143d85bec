#pragma once

#include <memory>
#include <string_view>

#include "common/text.h"
#include "websvc/envelope.h"
#include "websvc/errors.h"
#include "websvc/http_exchange.h"
#include "websvc/reply_body.h"
#include "websvc/result_set.h"

namespace ov410::websvc {

// A request, and what has come of it.
class TlvxConnection {
 public:
  void SetUrl(WideView url) { endpoint_ = SplitUrl(url); }
  void SetMethodName(WideView name) { call_.name = name; }
  void SetFieldCount(int count) { call_.field_count = count; }
  void AddParam(WideView value) { call_.params.emplace_back(value); }
  void EmptyParams() { call_.params.clear(); }

  // Makes the call. When it fails the reason is in error(), or in the result set if it was the
  // parse that failed.
  bool ExecuteRequest();

  // The last failure, however many calls have succeeded since.
  const TlvxError& error() const { return error_; }

  // That of the last reply that brought one, or null.
  TlvxResultSet* result_set() { return result_set_.get(); }
  void FreeResultSet() { result_set_.reset(); }

 private:
  // The reply. Throws TlvxError.
  ReplyBody SendRequest() const;

  Endpoint endpoint_;
  MethodCall call_;
  TlvxError error_;
  std::unique_ptr<TlvxResultSet> result_set_;
};

}  // namespace ov410::websvc
