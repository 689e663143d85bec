#include <malloc.h>
#include <wininet.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include "tests/support/terminal_test.h"
#include "tests/websvc/http_replies.h"
#include "tests/websvc/loopback_server.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define SANITIZED_HEAP 1
// The sanitizers' own allocator, which glibc's figures do not see.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace ov410::test {
namespace {

using namespace std::chrono_literals;
using ::testing::IsEmpty;

// What the process holds from the allocator now, on every thread.
std::size_t BytesAllocated() {
#ifdef SANITIZED_HEAP
  return __sanitizer_get_current_allocated_bytes();
#else
  const struct mallinfo2 heap = mallinfo2();
  return heap.uordblks + heap.hblkhd;
#endif
}

class InternetHandle {
 public:
  explicit InternetHandle(HINTERNET handle) : handle_(handle) {}
  ~InternetHandle() {
    if (handle_) InternetCloseHandle(handle_);
  }
  InternetHandle(const InternetHandle&) = delete;
  InternetHandle& operator=(const InternetHandle&) = delete;
  HINTERNET get() const { return handle_; }

 private:
  HINTERNET handle_;
};

// A request to the test's own server, with its session and connection.
class InternetTest : public RealTimeTest {
 protected:
  InternetHandle OpenRequest() {
    const std::string& address = server_.address();
    const auto port = static_cast<INTERNET_PORT>(std::stoi(address.substr(address.find(':') + 1)));
    connection_ = std::make_unique<InternetHandle>(InternetConnectW(
        session_.get(), u"127.0.0.1", port, nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 0));
    return InternetHandle(
        HttpOpenRequestW(connection_->get(), u"GET", u"/", nullptr, nullptr, nullptr, 0, 0));
  }

  LoopbackServer server_;
  const InternetHandle session_{
      InternetOpenW(u"test", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0)};
  std::unique_ptr<InternetHandle> connection_;
};

struct SlowRead {
  std::string body;
  std::size_t most_held = 0;  // Beyond what the process held before the request was sent.
};

// Sends the request, gives the server time to run far ahead, then reads the body in small pieces,
// noting after each what the process holds.
SlowRead ReadSlowly(HINTERNET request) {
  constexpr DWORD kPieceSize = 4096;
  SlowRead read;
  read.body.reserve(2'000'000);
  const std::size_t before = BytesAllocated();
  const auto note = [&] { read.most_held = std::max(read.most_held, BytesAllocated() - before); };

  if (!HttpSendRequestW(request, nullptr, 0, nullptr, 0)) return read;
  note();
  std::this_thread::sleep_for(100ms);
  char piece[kPieceSize];
  DWORD size = 0;
  while (InternetReadFile(request, piece, kPieceSize, &size) && size > 0) {
    note();
    read.body.append(piece, size);
    std::this_thread::sleep_for(50us);
  }
  return read;
}

// Whatever the body's size, the transfer holds no more of it ahead of the reader than a piece or
// two of libcurl's, beside libcurl's own buffers.
TEST_F(InternetTest, HoldsLittleOfABodyThatIsReadSlowly) {
  constexpr std::size_t kMostHeld = 192 * 1024;
  std::string body(1'000'000, '\0');
  for (std::size_t i = 0; i < body.size(); ++i) body[i] = static_cast<char>('a' + i * 7 % 26);

  // The first transfer also starts libcurl, which keeps what it takes for that.
  server_.Answer(WithLength(""));
  EXPECT_THAT(ReadSlowly(OpenRequest().get()).body, IsEmpty());

  for (const std::string& reply : {WithLength(body), InChunksOf(8192, body)}) {
    server_.Answer(reply);
    const SlowRead read = ReadSlowly(OpenRequest().get());
    EXPECT_TRUE(read.body == body) << read.body.size() << " bytes of " << body.size();
    EXPECT_LE(read.most_held, kMostHeld);
  }
}

}  // namespace
}  // namespace ov410::test
