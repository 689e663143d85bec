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
// and holds back the rest of the body while a piece of it is still unread, so what the transfer
// holds ahead of the reader is one of libcurl's pieces, however far ahead the server is.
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

  // Waits for more of the body, and fills the buffer with what has come by then: 0 at its end, or
  // nothing with the last error set.
  std::optional<std::size_t> Read(std::span<char> buffer);

 private:
  // Frees an object of libcurl with its own function.
  template <auto kFree>
  struct Freer {
    void operator()(auto* object) const { kFree(object); }
  };

  // The callbacks give what libcurl is told: the size that they were handed, 0 to end the transfer
  // or, for the body, CURL_WRITEFUNC_PAUSE to hand the bytes over again once it is resumed.
  template <std::size_t (HttpTransfer::*kTake)(std::string_view)>
  static std::size_t Callback(char* bytes, std::size_t, std::size_t size, void* transfer) noexcept;
  std::size_t TakeHeaderLine(std::string_view line);
  std::size_t TakeBody(std::string_view bytes);

  bool Configure(const HttpRequest& request, std::string_view body);

  // Lets libcurl work until `enough` holds or the transfer has ended.
  void RunUntil(auto enough);
  void Step();
  // Lets libcurl hand over the piece that it holds back, and go on receiving.
  void Resume();
  curl_off_t BytesMoved() const;

  std::unique_ptr<curl_slist, Freer<curl_slist_free_all>> request_headers_;
  std::unique_ptr<CURLM, Freer<curl_multi_cleanup>> multi_;
  std::unique_ptr<CURL, Freer<curl_easy_cleanup>> easy_;

  std::string status_;  // The status line from its code on.
  std::size_t header_bytes_ = 0;
  bool headers_complete_ = false;
  std::string received_;          // One piece of the body, as libcurl handed it over.
  std::string_view unread_;       // The end of `received_`.
  bool paused_ = false;           // libcurl holds a piece back until it is resumed.
  std::optional<DWORD> outcome_;  // Set once the transfer has ended.
};

}  // namespace wince
