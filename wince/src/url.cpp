/*
 * Builds the URLs handed to libcurl and takes a program's URL apart with libcurl's own parser.
 * MakeUrl joins scheme, host and port and has EncodeObject escape the rest; the host goes in as
 * given, so it should have passed IsHostName first. In the other direction, InternetCrackUrlW
 * reads each part with PartOf and copies host and object into the caller's buffers through
 * CopyComponent.
 */
#include "wince/src/url.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "wince/src/errors.h"
#include "wince/src/text.h"

namespace wince {
namespace {

// Empty if the URL has no such part.
std::string PartOf(CURLU* url, CURLUPart part) {
  char* text = nullptr;
  // With CURLU_DEFAULT_PORT, a URL that names no port still gives its scheme's port, such as 443
  // for https.
  curl_url_get(url, part, &text, CURLU_DEFAULT_PORT);
  const std::unique_ptr<char, decltype(&curl_free)> owner(text, curl_free);
  return text ? text : "";
}

INTERNET_SCHEME SchemeNamed(std::string_view name) {
  if (name == "http") return INTERNET_SCHEME_HTTP;
  if (name == "https") return INTERNET_SCHEME_HTTPS;
  return name == "ftp" ? INTERNET_SCHEME_FTP : INTERNET_SCHEME_UNKNOWN;
}

// On entry `length` is the buffer's size in UTF-16 units, on success the text's length without its
// terminator. A four-unit host needs a length of at least 5 and leaves 4; on failure `length`
// stays as it was.
bool CopyComponent(std::string_view component, LPWSTR buffer, DWORD& length) {
  const std::u16string text = FromUtf8(component);
  if (!buffer || text.size() >= length) return false;
  length = text.copy(buffer, text.size());
  buffer[length] = u'\0';
  return true;
}

// A percent sign passes unchanged, so escapes already in the object are not escaped twice. "a b"
// becomes "/a%20b" and an empty object "/".
std::string EncodeObject(std::u16string_view object) {
  std::string encoded = object.starts_with(u'/') ? "" : "/";
  // The byte must be unsigned: a negative char would widen to an int that prints as eight hex
  // digits and overruns the escape.
  for (const unsigned char byte : ToAnsi(object)) {
    if (byte > ' ' && byte <= '~' && byte != '#') {
      encoded += static_cast<char>(byte);
    } else {
      char escape[sizeof "%FF"];
      std::snprintf(escape, sizeof escape, "%%%02X", byte);
      encoded += escape;
    }
  }
  return encoded;
}

}  // namespace

bool IsHostName(std::u16string_view text) {
  return !text.empty() && text.find_first_of(u"/\\?#@") == text.npos &&
         std::ranges::none_of(text, [](char16_t unit) { return unit <= u' '; });
}

// After "127." only digits and dots may follow, since a name such as "127.example" can belong to
// another machine.
bool IsLoopback(std::u16string_view host) {
  return EqualIgnoringCase(host, u"localhost") || host == u"[::1]" ||
         (host.starts_with(u"127.") && host.find_first_not_of(u"0123456789.") == host.npos);
}

std::string MakeUrl(bool secure, std::u16string_view host, INTERNET_PORT port,
                    std::u16string_view object) {
  std::string url = (secure ? "https://" : "http://") + ToUtf8(host);
  // Port 0 leaves the choice to the scheme's default.
  if (port != 0) url += ':' + std::to_string(port);
  return url + EncodeObject(object);
}

}  // namespace wince

using namespace wince;

BOOL InternetCrackUrlW(LPCWSTR url, DWORD length, DWORD, URL_COMPONENTSW* components) {
  if (length != 0 || !components) return Fail(ERROR_INVALID_PARAMETER);
  const std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> parsed(curl_url(), curl_url_cleanup);
  if (!parsed) return Fail(ERROR_NOT_ENOUGH_MEMORY);
  if (curl_url_set(parsed.get(), CURLUPART_URL, ToUtf8(ViewOf(url)).c_str(),
                   CURLU_NON_SUPPORT_SCHEME | CURLU_ALLOW_SPACE) != CURLUE_OK) {
    return Fail(ERROR_INTERNET_INVALID_URL);
  }

  const std::string host = PartOf(parsed.get(), CURLUPART_HOST);
  if (host.empty()) return Fail(ERROR_INTERNET_INVALID_URL);
  std::string object = PartOf(parsed.get(), CURLUPART_PATH);
  const std::string query = PartOf(parsed.get(), CURLUPART_QUERY);
  if (!query.empty()) object += '?' + query;

  components->nScheme = SchemeNamed(PartOf(parsed.get(), CURLUPART_SCHEME));
  components->nPort = std::atoi(PartOf(parsed.get(), CURLUPART_PORT).c_str());
  // Scheme and port are already filled in if a buffer proves too small, and the path is not tried
  // once the host has failed.
  const bool fits = CopyComponent(host, components->lpszHostName, components->dwHostNameLength) &&
                    CopyComponent(object, components->lpszUrlPath, components->dwUrlPathLength);
  return fits ? TRUE : Fail(ERROR_INSUFFICIENT_BUFFER);
}
