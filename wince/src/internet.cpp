// The handles of WinInet: a session names the agent, a connection the server, and only a request
// reaches the network.

#include <wininet.h>

#include <algorithm>

#include "wince/src/handles.h"
#include "wince/src/http_transfer.h"
#include "wince/src/text.h"
#include "wince/src/url.h"

namespace wince {
namespace {

// The common base lets InternetCloseHandle accept a session, a connection or a request with one
// lookup.
struct InternetObject : Object {};

struct Session final : InternetObject {
  std::string agent;
};

struct Connection final : InternetObject {
  // A copy, so the connection does not need its session to stay open.
  std::string agent;
  std::u16string server;
  INTERNET_PORT port = 0;
};

struct Request final : InternetObject {
  HttpRequest head;
  std::unique_ptr<HttpTransfer> reply;  // Null until a send has succeeded.
};

std::string AcceptHeader(LPCWSTR* types) {
  std::string header = "Accept:";
  // The array ends with a null pointer: "text/html" and "image/png" give "Accept: text/html,
  // image/png". With no types the bare "Accept:" remains, which makes libcurl leave out the Accept
  // header that it would send by default.
  for (int i = 0; types && types[i]; ++i) header += (i == 0 ? " " : ", ") + ToAnsi(types[i]);
  return header;
}

void AppendLines(std::vector<std::string>& lines, std::u16string_view text) {
  while (!text.empty()) {
    const auto line = text.substr(0, text.find_first_of(u"\r\n"));
    if (!line.empty()) lines.push_back(ToAnsi(line));
    // Removes the line and one end character. "A: 1\r\nB: 2" gives "A: 1", then an empty line
    // between \r and \n, which is skipped, then "B: 2". The min matters for the last line, which
    // has no end character to remove.
    text.remove_prefix(std::min(line.size() + 1, text.size()));
  }
}

// The request behind `handle` if it has a reply; otherwise null, with the last error set.
std::shared_ptr<Request> FindAnswered(HINTERNET handle) {
  const auto request = Find<Request>(handle);
  // A null from Find passes through below, so callers have a single null to test for.
  if (request && !request->reply) return Fail(ERROR_INTERNET_INCORRECT_HANDLE_STATE, nullptr);
  return request;
}

// The whole value of `item` is compared, so an item combined with a query flag counts as not
// found. The views point into the reply and must be used while it exists.
std::optional<std::string_view> ItemOf(const HttpTransfer& reply, DWORD item) {
  switch (item) {
    case HTTP_QUERY_STATUS_CODE:
      return reply.StatusCode();
    case HTTP_QUERY_STATUS_TEXT:
      return reply.StatusText();
    case HTTP_QUERY_CONTENT_LENGTH:
      return reply.Header("Content-Length");
    case HTTP_QUERY_CONTENT_ENCODING:
      return reply.Header("Content-Encoding");
    default:
      return std::nullopt;
  }
}

}  // namespace
}  // namespace wince

using namespace wince;

HINTERNET InternetOpenW(LPCWSTR agent, DWORD access_type, LPCWSTR, LPCWSTR, DWORD) {
  if (MustFail(__func__)) return nullptr;
  if (access_type != INTERNET_OPEN_TYPE_PRECONFIG) return Fail(ERROR_NOT_SUPPORTED, nullptr);
  const auto session = std::make_shared<Session>();
  session->agent = ToAnsi(ViewOf(agent));
  return OpenHandle(session);
}

HINTERNET InternetConnectW(HINTERNET handle, LPCWSTR server, INTERNET_PORT port, LPCWSTR, LPCWSTR,
                           DWORD service, DWORD, DWORD_PTR) {
  const auto session = MustFail(__func__) ? nullptr : Find<Session>(handle);
  if (!session) return nullptr;
  if (service != INTERNET_SERVICE_HTTP) return Fail(ERROR_NOT_SUPPORTED, nullptr);
  // Checked here because HttpOpenRequestW later builds the request's URL from this name.
  if (!IsHostName(ViewOf(server))) return Fail(ERROR_INTERNET_INVALID_URL, nullptr);

  const auto connection = std::make_shared<Connection>();
  connection->agent = session->agent;
  connection->server = server;
  connection->port = port;
  return OpenHandle(connection);
}

BOOL InternetSetOptionW(HINTERNET, DWORD option, LPVOID value, DWORD size) {
  // The value is checked but not kept: each transfer has a connection of its own, so there is no
  // shared pool to limit.
  if (option != INTERNET_OPTION_MAX_CONNS_PER_SERVER) return Fail(ERROR_INTERNET_INVALID_OPTION);
  return value && size == sizeof(DWORD) ? TRUE : Fail(ERROR_INVALID_PARAMETER);
}

BOOL InternetCloseHandle(HINTERNET handle) {
  // The lookup comes first, so that a handle of another kind is turned down instead of closed.
  return Find<InternetObject>(handle) && CloseHandle(handle);
}

HINTERNET HttpOpenRequestW(HINTERNET handle, LPCWSTR verb, LPCWSTR object, LPCWSTR, LPCWSTR,
                           LPCWSTR* accept_types, DWORD flags, DWORD_PTR) {
  const auto connection = MustFail(__func__) ? nullptr : Find<Connection>(handle);
  if (!connection) return nullptr;

  const auto request = std::make_shared<Request>();
  // Nothing is sent yet. The head is kept as a template, which each HttpSendRequestW copies.
  request->head = {
      .verb = verb ? ToAnsi(verb) : "GET",
      .url = MakeUrl(flags & INTERNET_FLAG_SECURE, connection->server, connection->port,
                     ViewOf(object)),
      .bypass_proxy = IsLoopback(connection->server),
      .headers = {AcceptHeader(accept_types), "User-Agent: " + connection->agent},
  };
  if (flags & INTERNET_FLAG_RELOAD) request->head.headers.push_back("Cache-Control: no-cache");
  return OpenHandle(request);
}

BOOL HttpSendRequestW(HINTERNET handle, LPCWSTR headers, DWORD headers_length, LPVOID body,
                      DWORD body_size) {
  const auto request = MustFail(__func__) ? nullptr : Find<Request>(handle);
  if (!request) return FALSE;
  // Dropped before the new attempt, so that after a failed send the queries report a wrong state
  // instead of answering from the earlier reply.
  request->reply.reset();

  // The caller's extra headers go into a copy, so sending the same request again does not pile
  // them up.
  HttpRequest head = request->head;
  // substr cuts at the text's end, so a length of -1, which as a DWORD is 4294967295, takes the
  // whole string.
  AppendLines(head.headers, ViewOf(headers).substr(0, headers_length));
  auto transfer = std::make_unique<HttpTransfer>();
  // A null body counts as empty whatever size is given.
  if (!transfer->Send(head, {static_cast<const char*>(body), body ? body_size : 0})) return FALSE;
  request->reply = std::move(transfer);
  return TRUE;
}

BOOL HttpQueryInfoW(HINTERNET handle, DWORD item, LPVOID buffer, LPDWORD size, LPDWORD) {
  const auto request = FindAnswered(handle);
  if (!request) return FALSE;
  const auto value = ItemOf(*request->reply, item);
  if (!value) return Fail(ERROR_HTTP_HEADER_NOT_FOUND);

  const std::u16string text = FromAnsi(*value);
  // Sizes are in bytes. "200" needs (3 + 1) * 2 = 8: a smaller buffer fails with 8 in `*size`,
  // while success leaves 6 there, without the terminator.
  const DWORD needed = (text.size() + 1) * sizeof(WCHAR);
  if (!buffer || *size < needed) {
    *size = needed;
    return Fail(ERROR_INSUFFICIENT_BUFFER);
  }
  std::copy_n(text.c_str(), text.size() + 1, static_cast<WCHAR*>(buffer));
  *size = needed - sizeof(WCHAR);
  return TRUE;
}

BOOL InternetReadFile(HINTERNET handle, LPVOID buffer, DWORD size, LPDWORD size_read) {
  const auto request = MustFail(__func__) ? nullptr : FindAnswered(handle);
  const auto read =
      request ? request->reply->Read({static_cast<char*>(buffer), size}) : std::nullopt;
  *size_read = read.value_or(0);
  // The end of the body is TRUE with 0 bytes read; a failure also reports 0 bytes but returns
  // FALSE.
  return read.has_value();
}
