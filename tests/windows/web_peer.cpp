// The Linux side of the web-service check under Wine: the tests' loopback HTTP server, which
// answers the one request of each connection with the script's next reply and hangs up. The port is
// added to the Windows program's command line. It fails if the program fails, or if the requests
// were not those of the script, line and body, in its order.
//
//   web_peer -- COMMAND...

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "tests/websvc/http_replies.h"
#include "tests/websvc/loopback_server.h"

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

// Runs the program with the server's port added to its command line, and gives its exit code.
int Run(std::vector<char*> command, const LoopbackServer& server) {
  const std::string& address = server.address();
  const std::string port = address.substr(address.rfind(':') + 1);
  command.push_back(const_cast<char*>(port.c_str()));
  command.push_back(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    execvp(command[0], command.data());
    std::perror(command[0]);
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Whether the program sent the script's requests, and no others; says where it did not.
bool PlayedOut(const std::deque<Exchange>& script, const std::vector<ReceivedRequest>& requests) {
  for (std::size_t i = 0; i < std::max(script.size(), requests.size()); ++i) {
    if (i >= requests.size()) {
      std::fprintf(stderr, "web: the client never sent \"%s\"\n", script[i].request_line.c_str());
      return false;
    }
    const ReceivedRequest& request = requests[i];
    if (i >= script.size()) {
      std::fprintf(stderr, "web: an unexpected request:\n%s%s\n", request.head.c_str(),
                   request.body.c_str());
      return false;
    }
    const std::string request_line = request.head.substr(0, request.head.find("\r\n"));
    if (request_line != script[i].request_line || request.body != script[i].body) {
      std::fprintf(stderr, "web: received\n  %s\n  %s\nexpected\n  %s\n  %s\n",
                   request_line.c_str(), request.body.c_str(), script[i].request_line.c_str(),
                   script[i].body.c_str());
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || std::strcmp(argv[1], "--") != 0) {
    std::fprintf(stderr, "usage: %s -- COMMAND...\n", argv[0]);
    return 2;
  }
  const std::deque<Exchange> script = Script();
  LoopbackServer server;
  // The server's one thread answers the requests in turn, each with the script's next reply.
  server.Answer([&script, next = std::size_t{0}](Peer& peer) mutable {
    if (next < script.size()) peer.Send(script[next++].reply);
  });
  int result = Run({argv + 2, argv + argc}, server);
  if (!PlayedOut(script, server.TakeRequests()) && result == 0) result = 1;
  return result;
}
