#pragma once

#include <curl/curl.h>
#include <windows.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace wince {

struct HttpRequest {
  std::string verb;
  std::string url;
  bool bypass_proxy = false;
  std::vector<std::string> headers;  // Lines without their ends.
};

// One request and its reply, on a connection of their own. libcurl runs only inside Send and Read,
// so a server can never get far ahead of the reader.
class HttpTransfer {
 public:
  HttpTransfer() = default;
  ~HttpTransfer();
  HttpTransfer(const HttpTransfer&) = delete;
  HttpTransfer& operator=(const HttpTransfer&) = delete;

  // Call it once. Waits for the reply's headers; false, with the last error set, if they never
  // come.
  bool Send(const HttpRequest& request, std::string_view body);

  std::string_view StatusCode() const;
  std::string_view StatusText() const;
  std::optional<std::string_view> Header(const char* name) const;

  // Waits for more of the body: 0 at its end, or nothing with the last error set.
  std::optional<std::size_t> Read(std::span<char> buffer);

 private:
  // Frees an object of libcurl with its own function.
  template <auto kFree>
  struct Freer {
    void operator()(auto* object) const { kFree(object); }
  };

  // The callbacks give the size that they were handed, or 0 to end the transfer.
  template <bool (HttpTransfer::*kTake)(std::string_view)>
  static std::size_t Callback(char* bytes, std::size_t, std::size_t size, void* transfer) noexcept;
  bool TakeHeaderLine(std::string_view line);
  bool TakeBody(std::string_view bytes);

  bool Configure(const HttpRequest& request, std::string_view body);

  // Lets libcurl work until `enough` holds or the transfer has ended.
  void RunUntil(auto enough);
  void Step();
  curl_off_t BytesMoved() const;

  std::unique_ptr<curl_slist, Freer<curl_slist_free_all>> request_headers_;
  std::unique_ptr<CURLM, Freer<curl_multi_cleanup>> multi_;
  std::unique_ptr<CURL, Freer<curl_easy_cleanup>> easy_;

  std::string status_;  // The status line from its code on.
  std::size_t header_bytes_ = 0;
  bool headers_complete_ = false;
  std::string received_;
  std::string_view unread_;       // The end of `received_`.
  std::optional<DWORD> outcome_;  // Set once the transfer has ended.
};

}  // namespace wince
