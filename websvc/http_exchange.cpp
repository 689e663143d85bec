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

// What the body leaves once the exchange is closed: its text, or what its text is made of.
//
// A plain body of a known and large size becomes text as it arrives, in room for the most that its
// size can make. Any other is kept as it comes, and made into text only once the exchange has let
// go of libcurl's buffers: a body of unknown size in the pieces in which it comes, so that its text
// gets exactly its size; a small one likewise, since beside libcurl's buffers the room for the
// most would weigh more than its pieces; a compressed one whole, for it can only be inflated whole.
class ReceivedBody {
 public:
  explicit ReceivedBody(Exchange& exchange) {
    announced_size_ = ReadCount(exchange.Query(HTTP_QUERY_CONTENT_LENGTH));
    if (announced_size_ > kLargestReply) throw OutOfMemory();
    compressed_ = exchange.Query(HTTP_QUERY_CONTENT_ENCODING) == TEXT("gzip");
    streamed_ = !compressed_ && announced_size_ >= kLeastStreamedSize;
    if (compressed_) body_.reserve(announced_size_);
    if (streamed_) decoder_.emplace(announced_size_);
  }

  // Gives false if the body was cut short.
  bool Receive(Exchange& exchange) {
    return exchange.Read([this](std::string_view bytes) {
      if (decoder_) return decoder_->Append(bytes);
      if (!compressed_) return gatherer_.Append(bytes);
      // Left to itself the string could grow to twice the limit.
      if (bytes.size() > body_.capacity() - body_.size()) {
        body_.reserve(std::bit_ceil(body_.size() + bytes.size()));
      }
      body_.append(bytes);
    });
  }

  WideString Text() && {
    if (decoder_) return std::move(*decoder_).Finish();
    if (!compressed_) return std::move(gatherer_).Finish();
    return GzipToWide(std::move(body_));
  }

 private:
  // Where libcurl's buffers, some 130 KB, weigh less than the room that a text may need beyond its
  // pieces.
  static constexpr std::size_t kLeastStreamedSize = 256 * 1024;

  std::size_t announced_size_ = 0;
  bool compressed_ = false;
  bool streamed_ = false;
  std::optional<Utf8Decoder> decoder_;
  Utf8Gatherer gatherer_;
  std::string body_;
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

WideString PostRequest(const Endpoint& endpoint, std::string form) {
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

  WideString reply = std::move(body).Text();
  if (status == kStatusErrorPage) {
    throw TlvxError{kErrorPage, std::move(reply) +
                                    TEXT("\r\n에러를 가지고 있는 페이지입니다.\r\n") + status_text};
  }
  return reply;
}

}  // namespace ov410::websvc
