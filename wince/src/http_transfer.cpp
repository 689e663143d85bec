/*
 * Runs one HTTP exchange over libcurl, blocking the caller. Send sets up the handles and drives
 * them until the reply's headers are in; Read drives them again when the piece of body in hand is
 * used up. While Step or Resume runs, libcurl calls back into TakeHeaderLine and TakeBody, which
 * record the reply in the members. Send and Read both wait in RunUntil, which stops on its
 * condition or once `outcome_` is set; ERROR_SUCCESS there means a normal end, not an unfinished
 * transfer.
 */
#include "wince/src/http_transfer.h"

#include <wininet.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>

#include "wince/control/internet.h"
#include "wince/src/errors.h"

namespace wince {
namespace {

using RealClock = std::chrono::steady_clock;

constexpr std::size_t kMostHeaderBytes = 256 * 1024;
constexpr int kLongestPollMilliseconds = 250;

// Atomic, and read again on each turn of RunUntil, so that a new limit also reaches transfers that
// are already waiting.
std::atomic<std::chrono::milliseconds> stall_limit{std::chrono::minutes(1)};

// The static runs libcurl's global setup once, even if several threads send first at the same
// time. A failure is remembered too, so every later Send fails.
bool StartCurl() {
  static const bool started = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  return started;
}

DWORD ErrorOf(CURLcode result) {
  switch (result) {
    case CURLE_OK:
      return ERROR_SUCCESS;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      return ERROR_INTERNET_NAME_NOT_RESOLVED;
    case CURLE_COULDNT_CONNECT:
      return ERROR_INTERNET_CANNOT_CONNECT;
    case CURLE_PEER_FAILED_VERIFICATION:
      return ERROR_INTERNET_SEC_INVALID_CERT;
    default:
      return ERROR_INTERNET_CONNECTION_ABORTED;
  }
}

// "HTTP/1.1 200 OK" gives "200 OK", and that in turn gives "OK". Without a space both searches end
// in npos, which the min turns into the text's size: the result is empty, where substr would
// otherwise throw.
std::string_view AfterFirstWord(std::string_view text) {
  return text.substr(std::min(text.find_first_not_of(' ', text.find(' ')), text.size()));
}

}  // namespace

void control::SetStallLimit(std::chrono::milliseconds limit) { stall_limit = limit; }

HttpTransfer::~HttpTransfer() {
  // libcurl wants the easy handle out of the multi handle before either is freed. The members then
  // go in reverse order, the header list last, since libcurl uses that list without copying it.
  if (multi_ && easy_) curl_multi_remove_handle(multi_.get(), easy_.get());
}

template <std::size_t (HttpTransfer::*kTake)(std::string_view)>
std::size_t HttpTransfer::Callback(char* bytes, std::size_t, std::size_t size,
                                   void* transfer) noexcept {
  try {
    return (static_cast<HttpTransfer*>(transfer)->*kTake)({bytes, size});
  } catch (const std::bad_alloc&) {
    // An exception must not unwind through libcurl's C frames. Taking 0 of a piece that has bytes
    // makes libcurl end the transfer.
    return 0;
  }
}

std::size_t HttpTransfer::TakeHeaderLine(std::string_view line) {
  const std::size_t size = line.size();
  // Interim replies count as well, so the cap holds for all header lines of the transfer together.
  // BytesMoved uses the same count as a sign of progress.
  header_bytes_ += size;
  line = line.substr(0, line.find_first_of("\r\n"));
  // An empty `status_` means that a status line is due. "HTTP/1.1 100 Continue" and its blank line
  // leave it empty again, so that "HTTP/1.1 200 OK" is taken as the next status line.
  if (status_.empty()) {
    status_ = AfterFirstWord(line);
  } else if (line.empty() && status_.starts_with('1')) {
    status_.clear();  // That was an interim reply; the real one follows.
  } else if (line.empty()) {
    headers_complete_ = true;
  }
  return header_bytes_ <= kMostHeaderBytes ? size : 0;
}

std::size_t HttpTransfer::TakeBody(std::string_view bytes) {
  // A server that has switched protocols would talk on, with nobody reading.
  if (!headers_complete_) return 0;
  // libcurl may read many pieces in one go; the rest waits in libcurl and the socket.
  if (!unread_.empty()) {
    // `unread_` points into `received_`, so storing this piece now would overwrite bytes that the
    // reader has not had.
    paused_ = true;
    return CURL_WRITEFUNC_PAUSE;
  }
  unread_ = received_.assign(bytes);
  return bytes.size();
}

bool HttpTransfer::Configure(const HttpRequest& request, std::string_view body) {
  bool accepted = true;
  // curl_easy_setopt is variadic and converts nothing: each value must already have the type that
  // its option expects, hence 1L and the cast to curl_off_t. After the first failure no further
  // option is set.
  const auto set = [&](CURLoption option, auto value) {
    accepted = accepted && curl_easy_setopt(easy_.get(), option, value) == CURLE_OK;
  };
  const auto add_header = [&](const char* line) {
    curl_slist* list = curl_slist_append(request_headers_.get(), line);
    // Appending to an existing list gives back the same head, and a reset to the pointer already
    // owned would free it. If an append fails, the list so far stays owned.
    if (!request_headers_) request_headers_.reset(list);
    accepted = accepted && list;
  };

  set(CURLOPT_URL, request.url.c_str());
  set(CURLOPT_PROTOCOLS_STR, "http,https");
  set(CURLOPT_HTTP_VERSION, long{CURL_HTTP_VERSION_1_1});
  set(CURLOPT_NOSIGNAL, 1L);
  if (request.bypass_proxy) set(CURLOPT_PROXY, "");
  set(CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);

  set(CURLOPT_SSL_VERIFYPEER, 1L);
  set(CURLOPT_SSL_VERIFYHOST, 2L);
  // The null CAPATH switches off libcurl's default certificate directory, which would otherwise be
  // consulted beside the named file.
  if (const char* trusted = std::getenv("SSL_CERT_FILE"); trusted && *trusted) {
    set(CURLOPT_CAINFO, trusted);
    set(CURLOPT_CAPATH, static_cast<const char*>(nullptr));
  }

  set(CURLOPT_CUSTOMREQUEST, request.verb.c_str());
  // The size has to be set first: COPYPOSTFIELDS copies at once, and without a size it would look
  // for a terminating zero. The copy matters because a server may answer before the upload is
  // done, when Send's caller may drop the body.
  if (!body.empty()) {
    set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    set(CURLOPT_COPYPOSTFIELDS, body.data());
  }
  for (const std::string& line : request.headers) add_header(line.c_str());
  add_header("Expect:");  // Or libcurl would ask for leave before it sends a long body.
  set(CURLOPT_HTTPHEADER, request_headers_.get());

  set(CURLOPT_HTTP_CONTENT_DECODING, 0L);
  set(CURLOPT_HEADERFUNCTION, &Callback<&HttpTransfer::TakeHeaderLine>);
  set(CURLOPT_HEADERDATA, this);
  set(CURLOPT_WRITEFUNCTION, &Callback<&HttpTransfer::TakeBody>);
  set(CURLOPT_WRITEDATA, this);
  return accepted;
}

void HttpTransfer::Step() {
  int count = 0;
  if (curl_multi_perform(multi_.get(), &count) != CURLM_OK) {
    outcome_ = ERROR_INTERNET_CONNECTION_ABORTED;
  } else if (const CURLMsg* ended = curl_multi_info_read(multi_.get(), &count)) {
    outcome_ = ErrorOf(ended->data.result);
  }
}

void HttpTransfer::Resume() {
  if (!paused_) return;
  // Cleared before the call, because TakeBody may run inside it and pause again; clearing
  // afterwards would lose that pause, and the transfer would never be resumed. Callers come here
  // with `unread_` empty, or the piece would be refused once more.
  paused_ = false;
  // The held piece comes back through TakeBody before this returns.
  if (curl_easy_pause(easy_.get(), CURLPAUSE_CONT) != CURLE_OK) {
    outcome_ = ERROR_INTERNET_CONNECTION_ABORTED;
  }
}

// Body bytes received are left out: the first of them already ends the wait in Read.
curl_off_t HttpTransfer::BytesMoved() const {
  curl_off_t sent = 0;
  curl_easy_getinfo(easy_.get(), CURLINFO_SIZE_UPLOAD_T, &sent);
  return sent + header_bytes_;
}

void HttpTransfer::RunUntil(auto enough) {
  const auto finished = [&] { return enough() || outcome_; };
  curl_off_t moved = BytesMoved();
  // The limit runs from the last progress, not from the start, so a slow upload may take far
  // longer than a minute. Each call starts afresh, and time that the reader spends between two
  // Reads does not count.
  auto last_moved = RealClock::now();
  while (!finished()) {
    Step();
    if (finished()) break;
    if (BytesMoved() != moved) {
      moved = BytesMoved();
      last_moved = RealClock::now();
    }
    if (RealClock::now() - last_moved >= stall_limit.load()) {
      // A poll lasts at most 250 ms, so a limit of 60 s is noticed by about 60.25 s even on a
      // silent socket.
      outcome_ = ERROR_INTERNET_TIMEOUT;
    } else if (curl_multi_poll(multi_.get(), nullptr, 0, kLongestPollMilliseconds, nullptr) !=
               CURLM_OK) {
      outcome_ = ERROR_INTERNET_CONNECTION_ABORTED;
    }
  }
}

bool HttpTransfer::Send(const HttpRequest& request, std::string_view body) {
  if (!StartCurl()) return Fail(ERROR_GEN_FAILURE);
  multi_.reset(curl_multi_init());
  easy_.reset(curl_easy_init());
  if (!multi_ || !easy_ || !Configure(request, body) ||
      curl_multi_add_handle(multi_.get(), easy_.get()) != CURLM_OK) {
    return Fail(ERROR_GEN_FAILURE);
  }

  RunUntil([this] { return headers_complete_; });
  // Tested before the outcome: a short reply may arrive and end within one step, and an error
  // after the headers is left for Read to report.
  if (headers_complete_) return true;
  // To libcurl, a server that hangs up in the middle of its headers has done nothing wrong.
  return Fail(*outcome_ == ERROR_SUCCESS ? ERROR_INTERNET_CONNECTION_ABORTED : *outcome_);
}

std::string_view HttpTransfer::StatusCode() const {
  return std::string_view(status_).substr(0, status_.find(' '));
}

std::string_view HttpTransfer::StatusText() const { return AfterFirstWord(status_); }

std::optional<std::string_view> HttpTransfer::Header(const char* name) const {
  constexpr int kLastReply = -1;
  curl_header* header = nullptr;
  // Asks for the first header of that name in the last reply. The value lies in libcurl's memory,
  // so use the view before the next call on this transfer.
  if (curl_easy_header(easy_.get(), name, 0, CURLH_HEADER, kLastReply, &header) != CURLHE_OK) {
    return std::nullopt;
  }
  return header->value;
}

std::optional<std::size_t> HttpTransfer::Read(std::span<char> buffer) {
  // A paused transfer makes no progress, so waiting without this would end in a timeout.
  if (unread_.empty()) Resume();
  RunUntil([this] { return !unread_.empty(); });
  // Bytes in hand go out before an error does; the Read that finds none left reports it.
  if (unread_.empty() && *outcome_ != ERROR_SUCCESS) return Fail(*outcome_, std::nullopt);

  // Then whatever has come without waiting for more.
  std::size_t size = 0;
  // With a piece of 16 bytes and a buffer of 10, the first Read gives 10 and stops; the next gives
  // the other 6, then resumes and takes one step without waiting to see whether more has come.
  while (size < buffer.size() && !unread_.empty()) {
    const std::size_t copied = unread_.copy(buffer.data() + size, buffer.size() - size);
    unread_.remove_prefix(copied);
    size += copied;
    if (!unread_.empty() || outcome_) break;
    Resume();
    if (unread_.empty() && !outcome_) Step();
  }
  return size;
}

}  // namespace wince
