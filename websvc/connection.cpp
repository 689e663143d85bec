#include "websvc/connection.h"
#include "common/text.h"

#include <new>
#include <utility>

namespace ov410::websvc {

bool TlvxConnection::ExecuteRequest() {
  try {
    ReplyBody reply = SendRequest();
    if (CheckReply(reply) == ReplyKind::kUpdate) return true;
    result_set_ = std::make_unique<TlvxResultSet>();
    return result_set_->Parse(std::move(reply));
  } catch (TlvxError& error) {
    error_ = std::move(error);
  } catch (const std::bad_alloc&) {
    error_ = OutOfMemory();
  }
  return false;
}

ReplyBody TlvxConnection::SendRequest() const {
  using enum TlvxErrorCode;
  if (endpoint_.server.empty()) {
    throw TlvxError{kIncompleteRequest, TEXT("파라미터나 커넥션 정보가 잘못되었습니다.")};
  }
  if (call_.field_count <= 0) {
    throw TlvxError{kIncompleteRequest, TEXT("파라미터 필드 수를 설정하지 않았습니다.")};
  }
  return PostRequest(endpoint_, BuildRequestBody(call_));
}

}  // namespace ov410::websvc
