#include "websvc/http_exchange.h"

#include <bit>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "common/text.h"
#include "websvc/errors.h"
#include "websvc/logs.h"
#include "websvc/reply_body.h"
#include "websvc/text_search.h"

namespace ov410::websvc {
namespace {

using enum TlvxErrorCode;

constexpr WCHAR kAgent[] = TEXT("CeHttp");
constexpr DWORD kConnectionsPerServer = 30;
constexpr DWORD kRequestFlags =
    INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_FORMS_SUBMIT;
constexpr WideView kRequestHeaders =
    TEXT("Content-Type: application/x-www-form-urlencoded\r\n") TEXT("Accept-Encoding: gzip\r\n");

constexpr WideView kStatusOk = TEXT("200");
constexpr WideView kStatusErrorPage = TEXT("500");
constexpr DWORD kHeaderBufferSize = 1024;
// At most 64000 bytes a read; fewer keep less beside the body, and cost a few more calls.
constexpr DWORD kReadSize = 16 * 1024;

// The steps whose duration is logged, by their numbers in the log.
enum class Step { kHeaders = 2, kBody = 3 };

struct InternetCloser {
  void operator()(HINTERNET handle) const { InternetCloseHandle(handle); }
};
using InternetHandle = std::unique_ptr<void, InternetCloser>;

TlvxError TransferError() {
  return {kTransfer, TEXT("주어진 서버의 정보가 잘못되었거나 서버가 작동하고 있지 않습니다.")};
}

void LogDuration(Step step, DWORD start) {
  const DWORD now = GetTickCount();
  WriteLogLine(
      ToWide(Format("\t\t%d - %d = %d %d\r\n", static_cast<int>(now), static_cast<int>(start),
                    static_cast<int>(step), static_cast<int>(now - start))));
}

// The handles of one request, which are closed with it.
class Exchange {
 public:
  explicit Exchange(const Endpoint& endpoint) {
    session_.reset(InternetOpenW(kAgent, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0));
    if (!session_) throw TlvxError{kOpenSession, TEXT("인터넷에 연결할 수 없습니다.")};

    connection_.reset(InternetConnectW(session_.get(), endpoint.server.c_str(), endpoint.port,
                                       nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 0));
    if (!connection_) throw TlvxError{kOpenConnection, TEXT("인터넷 커넥션을 열 수 없습니다.")};

    DWORD limit = kConnectionsPerServer;
    InternetSetOptionW(nullptr, INTERNET_OPTION_MAX_CONNS_PER_SERVER, &limit, sizeof limit);

    LPCWSTR accept_types[] = {TEXT("*/*"), nullptr};
    const DWORD flags = kRequestFlags | (endpoint.secure ? INTERNET_FLAG_SECURE : 0);
    request_.reset(HttpOpenRequestW(connection_.get(), TEXT("POST"), endpoint.object_path.c_str(),
                                    TEXT("HTTP/1.1"), nullptr, accept_types, flags, 0));
    if (!request_) throw TlvxError{kOpenRequest, TEXT("인터넷 요청을 열 수 없습니다.")};
  }

  bool Send(std::string form) {
    return HttpSendRequestW(request_.get(), kRequestHeaders.data(), kRequestHeaders.size(),
                            form.data(), form.size());
  }

  // Empty if the reply has no such item, or one too long for the buffer.
  WideString Query(DWORD item) {
    WCHAR text[kHeaderBufferSize / sizeof(WCHAR)];
    DWORD size = sizeof text;
    return HttpQueryInfoW(request_.get(), item, text, &size, nullptr) ? text : TEXT("");
  }

  // Hands the rest of the body to `take` as it comes, and gives false if it was cut short.
  bool Read(auto take) {
    const auto buffer = std::make_unique_for_overwrite<char[]>(kReadSize);
    std::size_t total = 0;
    DWORD size = 0;
    while (InternetReadFile(request_.get(), buffer.get(), kReadSize, &size)) {
      if (size == 0) return true;
      if (size > kLargestReply - total) throw OutOfMemory();
      total += size;
      take(std::string_view(buffer.get(), size));
    }
    return false;
  }

 private:
  InternetHandle session_;
  InternetHandle connection_;
  InternetHandle request_;
};

// What the body leaves once the exchange is closed: its bytes, inflated if they are compressed.
// A compressed body is kept whole, for it can only be inflated whole.
class ReceivedBody {
 public:
  explicit ReceivedBody(Exchange& exchange) {
    const std::size_t announced_size = ReadCount(exchange.Query(HTTP_QUERY_CONTENT_LENGTH));
    if (announced_size > kLargestReply) throw OutOfMemory();
    if (exchange.Query(HTTP_QUERY_CONTENT_ENCODING) == TEXT("gzip")) {
      compressed_body_.reserve(announced_size);
    } else {
      plain_body_.emplace(announced_size);
    }
  }

  // Gives false if the body was cut short.
  bool Receive(Exchange& exchange) {
    return exchange.Read([this](std::string_view bytes) {
      if (plain_body_) return plain_body_->Append(bytes);
      // Left to itself the string could grow to twice the limit.
      if (bytes.size() > compressed_body_.capacity() - compressed_body_.size()) {
        compressed_body_.reserve(std::bit_ceil(compressed_body_.size() + bytes.size()));
      }
      compressed_body_.append(bytes);
    });
  }

  ReplyBody Reply() && {
    if (plain_body_) return std::move(*plain_body_).Finish();
    return Inflated(std::move(compressed_body_));
  }

 private:
  std::optional<PlainBody> plain_body_;
  std::string compressed_body_;
};

}  // namespace

Endpoint SplitUrl(WideView url) {
  constexpr DWORD kRoomToGrow = 16;  // For a "/" that is added, or an address that is written out.
  const WideString text(Trimmed(url));
  const DWORD capacity = text.size() + kRoomToGrow;
  WideString server(capacity, TEXT('\0'));
  WideString object_path(capacity, TEXT('\0'));

  URL_COMPONENTSW parts{};
  parts.dwStructSize = sizeof parts;
  parts.lpszHostName = server.data();
  parts.dwHostNameLength = capacity;
  parts.lpszUrlPath = object_path.data();
  parts.dwUrlPathLength = capacity;
  if (!InternetCrackUrlW(text.c_str(), 0, 0, &parts)) return {};
  return {.server = server.substr(0, parts.dwHostNameLength),
          .object_path = object_path.substr(0, parts.dwUrlPathLength),
          .port = parts.nPort,
          .secure = parts.nScheme == INTERNET_SCHEME_HTTPS};
}

ReplyBody PostRequest(const Endpoint& endpoint, std::string form) {
  auto exchange = std::make_unique<Exchange>(endpoint);
  if (!exchange->Send(std::move(form))) throw TransferError();
  const DWORD sent_at = GetTickCount();

  const WideString status = exchange->Query(HTTP_QUERY_STATUS_CODE);
  const WideString status_text = exchange->Query(HTTP_QUERY_STATUS_TEXT);
  if (status != kStatusOk && status != kStatusErrorPage) throw TlvxError{kHttpStatus, status_text};

  ReceivedBody body(*exchange);
  LogDuration(Step::kHeaders, sent_at);
  const DWORD first_read_at = GetTickCount();
  const bool complete = body.Receive(*exchange);
  LogDuration(Step::kBody, first_read_at);
  if (!complete) throw TransferError();
  exchange.reset();

  ReplyBody reply = std::move(body).Reply();
  if (status == kStatusErrorPage) {
    throw TlvxError{kErrorPage,
                    reply.Text() + TEXT("\r\n에러를 가지고 있는 페이지입니다.\r\n") + status_text};
  }
  return reply;
}

}  // namespace ov410::websvc
