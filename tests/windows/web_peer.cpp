// The Linux side of the web-service check under Wine: an HTTP server on a free port of 127.0.0.1,
// which takes one request from each connection, compares its body with the one that the script
// expects, sends the script's reply and hangs up. The port is added to the Windows program's
// command line. It fails if the program fails, a request differs, or the script was not played out.
//
//   web_peer -- COMMAND...

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "tests/websvc/http_replies.h"

namespace {

using namespace ov410::test;

struct Exchange {
  std::string request_line;  // Without its line end.
  std::string body;
  std::string reply;
};

const std::string kStart =
    "Param=<TLVXROOT><KIND>METHOD</KIND><PARAMKIND>PARAM</PARAMKIND><METHODNAME>Find</METHODNAME>";
const std::string kHangUp = "Connection: close\r\n";

// What the check sends and is sent, in its order.
std::deque<Exchange> Script() {
  const std::string one_value = Selected(
      "<PARAMCOUNT>1</PARAMCOUNT><RECORDCOUNT>1</RECORDCOUNT><FIELDCOUNT>1</FIELDCOUNT>"
      "<NAME>V</NAME><F>found</F>");
  // Two sets: two records of two fields, and one record of one.
  const std::string two_sets = Selected(
      "<PARAMCOUNT>2</PARAMCOUNT>"
      "<RECORDCOUNT>2</RECORDCOUNT><FIELDCOUNT>2</FIELDCOUNT><NAME>EPC</NAME><NAME>OWNER</NAME>"
      "<F>3000A1</F><F>Kim</F><F>3000B2</F><F>Lee</F>"
      "<RECORDCOUNT>1</RECORDCOUNT><FIELDCOUNT>1</FIELDCOUNT><NAME>TOTAL</NAME><F>2</F>");
  return {
      {"POST /assets/find HTTP/1.1",
       kStart + "<PARAMCOUNT>2</PARAMCOUNT><FIELDCOUNT>2</FIELDCOUNT><PARAMS>"
                "<PARAM>a%20b%2Bc%3Dd%25</PARAM><PARAM>%26lt;/PARAM%26gt;%26amp;</PARAM></PARAMS>"
                "</TLVXROOT>",
       WithLength(one_value, kOk + kHangUp)},
      {"POST /assets/find HTTP/1.1",
       kStart +
           "<PARAMCOUNT>1</PARAMCOUNT><FIELDCOUNT>1</FIELDCOUNT><PARAMS><PARAM>all</PARAM></PARAMS>"
           "</TLVXROOT>",
       WithLength(Gzip(two_sets), kOkInGzip + kHangUp)},
      {"POST /gone HTTP/1.1",
       kStart +
           "<PARAMCOUNT>1</PARAMCOUNT><FIELDCOUNT>1</FIELDCOUNT><PARAMS><PARAM>all</PARAM></PARAMS>"
           "</TLVXROOT>",
       WithLength(one_value, "HTTP/1.1 404 Not Found\r\n" + kHangUp)},
  };
}

// A request's bytes are given up on after this long without any.
constexpr int kStallMs = 10'000;

// Reads from `connection` until `bytes` holds `size` bytes or the peer stops sending.
bool ReadUntil(int connection, std::string& bytes, std::size_t size) {
  while (bytes.size() < size) {
    pollfd readable{connection, POLLIN, 0};
    if (poll(&readable, 1, kStallMs) != 1) return false;
    char buffer[4096];
    const ssize_t count = read(connection, buffer, sizeof buffer);
    if (count <= 0) return false;
    bytes.append(buffer, count);
  }
  return true;
}

std::optional<std::size_t> ContentLength(std::string head) {
  std::transform(head.begin(), head.end(), head.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  const std::string name = "\r\ncontent-length:";
  const std::size_t at = head.find(name);
  if (at == head.npos) return std::nullopt;
  return std::stoul(head.substr(at + name.size()));
}

struct Request {
  std::string head;
  std::string body;
};

// The one request of a connection; nothing if it was hung up before a whole one came.
std::optional<Request> Receive(int connection) {
  std::string bytes;
  std::size_t end = bytes.npos;
  while ((end = bytes.find("\r\n\r\n")) == bytes.npos) {
    if (!ReadUntil(connection, bytes, bytes.size() + 1)) return std::nullopt;
  }
  Request request{bytes.substr(0, end + 4), bytes.substr(end + 4)};
  const auto length = ContentLength(request.head);
  if (!length || !ReadUntil(connection, request.body, *length)) return std::nullopt;
  return request;
}

class Server {
 public:
  Server() : script_(Script()) {
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (bind(listener_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        listen(listener_, 8) != 0 ||
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
      std::perror("listening on 127.0.0.1");
    }
    port_ = ntohs(address.sin_port);
  }
  ~Server() { close(listener_); }

  int port() const { return port_; }
  int descriptor() const { return listener_; }
  bool failed() const { return failed_; }

  void OnConnection() {
    const int connection = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) return;
    if (const auto request = Receive(connection)) Answer(connection, *request);
    close(connection);
  }

  // Whether the whole script was played; says where it stopped.
  bool Finished() const {
    if (script_.empty()) return true;
    std::fprintf(stderr, "web: the client never sent \"%s\"\n",
                 script_.front().request_line.c_str());
    return false;
  }

 private:
  void Answer(int connection, const Request& request) {
    if (script_.empty()) {
      std::fprintf(stderr, "web: an unexpected request:\n%s%s\n", request.head.c_str(),
                   request.body.c_str());
      failed_ = true;
      return;
    }
    const Exchange exchange = script_.front();
    script_.pop_front();
    const std::string request_line = request.head.substr(0, request.head.find("\r\n"));
    if (request_line != exchange.request_line || request.body != exchange.body) {
      std::fprintf(stderr, "web: received\n  %s\n  %s\nexpected\n  %s\n  %s\n",
                   request_line.c_str(), request.body.c_str(), exchange.request_line.c_str(),
                   exchange.body.c_str());
      failed_ = true;
    }
    if (write(connection, exchange.reply.data(), exchange.reply.size()) !=
        static_cast<ssize_t>(exchange.reply.size())) {
      std::perror("web: sending a reply");
    }
  }

  std::deque<Exchange> script_;
  int listener_ = -1;
  int port_ = 0;
  bool failed_ = false;
};

int Run(std::vector<char*> command, Server& server) {
  const std::string port = std::to_string(server.port());
  command.push_back(const_cast<char*>(port.c_str()));
  command.push_back(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    execvp(command[0], command.data());
    std::perror(command[0]);
    _exit(127);
  }
  int status = 0;
  while (waitpid(child, &status, WNOHANG) != child) {
    pollfd readable{server.descriptor(), POLLIN, 0};
    if (poll(&readable, 1, 50) == 1) server.OnConnection();
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || std::strcmp(argv[1], "--") != 0) {
    std::fprintf(stderr, "usage: %s -- COMMAND...\n", argv[0]);
    return 2;
  }
  Server server;
  int result = Run({argv + 2, argv + argc}, server);
  if ((server.failed() || !server.Finished()) && result == 0) result = 1;
  return result;
}
