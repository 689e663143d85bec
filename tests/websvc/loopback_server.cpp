#include "tests/websvc/loopback_server.h"

#include <netinet/in.h>
#include <sys/socket.h>

#include <csignal>
#include <stdexcept>
#include <utility>

namespace ov410::test {
namespace {

std::size_t ContentLengthIn(const std::string& head) {
  constexpr std::string_view kHeader = "\r\nContent-Length:";
  const std::size_t found = head.find(kHeader);
  return found == head.npos ? 0 : std::stoul(head.substr(found + kHeader.size()));
}

// On this thread only, so that a client that would die of the signal still does.
void BlockBrokenPipeSignal() {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
}

}  // namespace

bool Peer::Send(std::string_view bytes) {
  for (std::size_t sent = 0; !bytes.empty(); bytes.remove_prefix(sent)) {
    if (BIO_write_ex(stream_, bytes.data(), bytes.size(), &sent) != 1) return false;
  }
  return true;
}

bool Peer::ReceiveInto(std::string& bytes) {
  char buffer[4096];
  std::size_t size = 0;
  if (BIO_read_ex(stream_, buffer, sizeof buffer, &size) != 1) return false;
  bytes.append(buffer, size);
  return true;
}

void Peer::AwaitHangUp() {
  for (std::string ignored; ReceiveInto(ignored);) ignored.clear();
}

LoopbackServer::LoopbackServer(const Certificate* certificate)
    : tls_(certificate ? SSL_CTX_new(TLS_server_method()) : nullptr, SSL_CTX_free),
      listener_(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
  if (certificate) certificate->UseIn(tls_.get());

  sockaddr_in local{};
  local.sin_family = AF_INET;
  local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  auto* address = reinterpret_cast<sockaddr*>(&local);
  socklen_t size = sizeof local;
  if (bind(listener_.get(), address, size) != 0 || listen(listener_.get(), SOMAXCONN) != 0 ||
      getsockname(listener_.get(), address, &size) != 0) {
    throw std::runtime_error("The test's server cannot listen on loopback");
  }
  address_ = "127.0.0.1:" + std::to_string(ntohs(local.sin_port));
  thread_ = std::thread(&LoopbackServer::AcceptConnections, this);
}

LoopbackServer::~LoopbackServer() {
  shutdown(listener_.get(), SHUT_RDWR);
  thread_.join();
}

std::u16string LoopbackServer::Url() const {
  return (tls_ ? u"https://" : u"http://") + std::u16string(address_.begin(), address_.end());
}

void LoopbackServer::Answer(Script script) {
  const std::lock_guard lock(mutex_);
  script_ = std::make_shared<Script>(std::move(script));
}

void LoopbackServer::Answer(std::string reply) {
  Answer([bytes = std::move(reply)](Peer& peer) { peer.Send(bytes); });
}

std::vector<ReceivedRequest> LoopbackServer::TakeRequests() {
  const std::lock_guard lock(mutex_);
  return std::exchange(requests_, {});
}

void LoopbackServer::AcceptConnections() {
  BlockBrokenPipeSignal();
  while (const wince::Descriptor client{accept4(listener_.get(), nullptr, nullptr, SOCK_CLOEXEC)}) {
    BIO* stream = BIO_new_socket(client.get(), BIO_NOCLOSE);
    if (tls_) stream = BIO_push(BIO_new_ssl(tls_.get(), /*client=*/0), stream);
    Serve(Peer(stream));
    BIO_free_all(stream);
  }
}

void LoopbackServer::Serve(Peer peer) {
  constexpr std::string_view kEndOfHead = "\r\n\r\n";
  std::string bytes;
  while (bytes.find(kEndOfHead) == bytes.npos) {
    if (!peer.ReceiveInto(bytes)) return;
  }
  const std::size_t head_size = bytes.find(kEndOfHead) + kEndOfHead.size();
  ReceivedRequest request{.head = bytes.substr(0, head_size), .body = bytes.substr(head_size)};
  while (request.body.size() < ContentLengthIn(request.head)) {
    if (!peer.ReceiveInto(request.body)) return;
  }

  std::unique_lock lock(mutex_);
  requests_.push_back(std::move(request));
  const auto script = script_;
  lock.unlock();
  if (script) (*script)(peer);
}

}  // namespace ov410::test
