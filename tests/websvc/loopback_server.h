// A real HTTP or HTTPS server on 127.0.0.1, on a thread of this process.
#pragma once

#include <openssl/ssl.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "tests/websvc/certificate.h"
#include "wince/src/descriptor.h"

namespace ov410::test {

// The server's end of one connection.
class Peer {
 public:
  explicit Peer(BIO* stream) : stream_(stream) {}

  // False once the client has hung up.
  bool Send(std::string_view bytes);
  bool ReceiveInto(std::string& bytes);

  void AwaitHangUp();

 private:
  BIO* stream_;
};

struct ReceivedRequest {
  std::string head;  // Up to and including the empty line.
  std::string body;
};

// Takes one request from each connection, answers it and hangs up. Its thread is unknown to the
// layer, so the virtual clock stands still during an exchange.
class LoopbackServer {
 public:
  using Script = std::function<void(Peer&)>;

  // With a certificate it speaks HTTPS.
  explicit LoopbackServer(const Certificate* certificate = nullptr);
  ~LoopbackServer();

  // Such as "127.0.0.1:40000".
  const std::string& address() const { return address_; }
  std::u16string Url() const;

  // How every request is answered from now on.
  void Answer(Script script);
  void Answer(std::string reply);

  std::vector<ReceivedRequest> TakeRequests();

 private:
  void AcceptConnections();
  void Serve(Peer peer);

  std::unique_ptr<SSL_CTX, decltype(&SSL_CTX_free)> tls_;
  const wince::Descriptor listener_;
  std::string address_;

  std::mutex mutex_;
  std::shared_ptr<const Script> script_;
  std::vector<ReceivedRequest> requests_;

  std::thread thread_;
};

}  // namespace ov410::test
