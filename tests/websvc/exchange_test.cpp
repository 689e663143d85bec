// What goes to the server, and what is made of its answers.

#include <chrono>
#include <cstdlib>

#include "common/text.h"
#include "tests/websvc/client_test.h"
#include "wince/control/faults.h"
#include "wince/control/internet.h"
#include "wince/control/process.h"

namespace ov410::test {
namespace {

using namespace std::chrono_literals;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;
using ::testing::StartsWith;

const std::string kKoreanInAnsi = "\xC7\xD1\xB1\xDB\x8C\x63";  // The last byte is also a "c".
const std::string kKoreanInUtf8 = "한글똠";

const std::string kTransferError =
    "주어진 서버의 정보가 잘못되었거나 서버가 작동하고 있지 않습니다.";
const std::string kOutOfMemory = "메모리가 부족합니다.";
const std::string kDataError = "데이타 압축 에러(Z_DATA_ERROR)";

std::string Repeated(const std::string& text, int times) {
  std::string repeated;
  while (times-- > 0) repeated += text;
  return repeated;
}

std::string ClaimingSize(std::string gzip, std::string_view four_bytes) {
  return gzip.replace(gzip.size() - 4, 4, four_bytes);
}

class WebRequest : public ClientTest {
 protected:
  ReceivedRequest Sent(int (*execute)(int) = tlvxExecuteMethod) {
    server_.Answer(WithLength(OneValue("x")));
    EXPECT_EQ(execute(kId), 1) << Error();
    const auto requests = server_.TakeRequests();
    EXPECT_THAT(requests, SizeIs(1));
    return requests.at(0);
  }
};

TEST_F(WebRequest, IsAFormWithTheEnvelope) {
  EXPECT_EQ(tlvxAddParam(kId, u"  a b+c=d%\t\r\n"), 1);
  EXPECT_EQ(tlvxAddParam(kId, nullptr), 1);
  EXPECT_EQ(tlvxAddParam(kId, u"한글똠"), 1);
  EXPECT_EQ(tlvxSetParamFieldCount(kId, 0), 0);
  EXPECT_EQ(tlvxSetMethodName(kId, nullptr), 0);
  EXPECT_EQ(tlvxSetConnectionInfo(kId, nullptr, 60), 0);

  const std::string start =
      "Param=<TLVXROOT><KIND>METHOD</KIND><PARAMKIND>PARAM</PARAMKIND>"
      "<METHODNAME>Find</METHODNAME>";
  const std::string body = start +
                           "<PARAMCOUNT>3</PARAMCOUNT><FIELDCOUNT>3</FIELDCOUNT><PARAMS>"
                           "<PARAM>a%20b%2Bc%3Dd%25</PARAM><PARAM></PARAM><PARAM>" +
                           kKoreanInAnsi + "</PARAM></PARAMS></TLVXROOT>";
  const ReceivedRequest request = Sent();
  EXPECT_EQ(request.body, body);
  EXPECT_EQ(request.head, "POST / HTTP/1.1\r\nHost: " + server_.address() +
                              "\r\n"
                              "Accept: */*\r\n"
                              "User-Agent: CeHttp\r\n"
                              "Cache-Control: no-cache\r\n"
                              "Content-Type: application/x-www-form-urlencoded\r\n"
                              "Accept-Encoding: gzip\r\n"
                              "Content-Length: 239\r\n\r\n");
  EXPECT_EQ(Sent(tlvxExecuteQuery).body, body);

  EXPECT_EQ(tlvxEmptyParam(kId), 1);
  EXPECT_EQ(Sent().body, start + "<PARAMCOUNT>0</PARAMCOUNT><FIELDCOUNT>3</FIELDCOUNT></TLVXROOT>");
}

TEST_F(WebRequest, MarkupCannotLeaveItsElement) {
  tlvxSetMethodName(kId, u"a&b=<c> d");
  tlvxAddParam(kId, u"</PARAM>&lt;%3C");
  const std::string body = Sent().body;
  EXPECT_THAT(body, HasSubstr("<METHODNAME>a%26amp;b=%26lt;c%26gt; d</METHODNAME>"));
  EXPECT_THAT(body, HasSubstr("<PARAM>%26lt;/PARAM%26gt;%26amp;lt;%253C</PARAM>"));
}

TEST_F(WebRequest, GoesWhereTheUrlSays) {
  const struct {
    std::u16string before_address, after_address;
    std::string object;
  } kCases[] = {
      {u"HTTP://user:secret@", u"/a/b.aspx?x=1&y=%2F#part", "/a/b.aspx?x=1&y=%2F"},
      {u" http://", u"?x \r\n", "/?x"},
      {u"http://", u"/한 글?글", "/%C7%D1%20%B1%DB?%B1%DB"},
      {u"ftp://", u"/f", "/f"},
      {u"gopher://", u"/g", "/g"},
  };
  for (const auto& [before, after, object] : kCases) {
    EXPECT_EQ(tlvxSetConnectionInfo(kId, (before + ToWide(server_.address()) + after).c_str(), 0),
              1);
    EXPECT_THAT(Sent().head, StartsWith("POST " + object +
                                        " HTTP/1.1\r\nHost: " + server_.address() + "\r\nAccept:"));
  }
}

TEST_F(WebRequest, TakesTheProxyUnlessTheServerIsLocal) {
  LoopbackServer proxy;
  proxy.Answer(WithLength(OneValue("by proxy")));
  setenv("http_proxy", proxy.address().c_str(), true);
  unsetenv("no_proxy");
  unsetenv("NO_PROXY");
  Sent();

  tlvxSetConnectionInfo(kId, u"http://assets.invalid/find", 60);
  EXPECT_EQ(tlvxExecuteMethod(kId), 1);
  EXPECT_EQ(Field(), "by proxy");
  EXPECT_THAT(proxy.TakeRequests().at(0).head, StartsWith("POST http://assets.invalid/find HTTP"));
}

TEST_F(WebRequest, IsNotSentWhileIncomplete) {
  const int id = tlvxCreateTlvxMgr();
  EXPECT_EQ(Utf8(tlvxGetError(id)), "");
  for (const std::u16string& url :
       {std::u16string(), ToWide(server_.address()), std::u16string(u"file:///etc/passwd"),
        server_.Url() + u"/\r\nInjected: 1"}) {
    tlvxSetConnectionInfo(id, server_.Url().c_str(), 60);
    EXPECT_EQ(tlvxExecuteMethod(id), 0);
    EXPECT_EQ(Utf8(tlvxGetError(id)), "파라미터 필드 수를 설정하지 않았습니다.");

    EXPECT_EQ(tlvxSetConnectionInfo(id, url.c_str(), 60), 1);
    EXPECT_EQ(tlvxExecuteMethod(id), 0);
    EXPECT_EQ(Utf8(tlvxGetError(id)), "파라미터나 커넥션 정보가 잘못되었습니다.");
  }
  EXPECT_THAT(server_.TakeRequests(), IsEmpty());
}

TEST_F(WebRequest, SaysWhichStepOfTheSystemFailed) {
  server_.Answer(WithLength(OneValue("x")));
  for (const auto& [call, error] : {
           std::pair{"InternetOpenW", "인터넷에 연결할 수 없습니다."},
           {"HttpSendRequestW", kTransferError.c_str()},
           {"InternetConnectW", "인터넷 커넥션을 열 수 없습니다."},
           {"InternetReadFile", kTransferError.c_str()},
           {"HttpOpenRequestW", "인터넷 요청을 열 수 없습니다."},
       }) {
    wince::control::MakeFail(call);
    EXPECT_EQ(tlvxExecuteMethod(kId), 0) << call;
    EXPECT_EQ(Error(), error) << call;
  }
}

class WebReply : public ClientTest {
 protected:
  // Korean text of many reads' length goes there and back, in every form that a reply can take.
  static void ExpectEveryFormToArrive(LoopbackServer& server) {
    constexpr int kTimes = 10000;
    const std::string utf8 = Repeated(kKoreanInUtf8 + kKoreanInUtf8 + "1", kTimes);
    const std::string ansi = Repeated(kKoreanInAnsi + kKoreanInAnsi + "1", kTimes);
    const std::string plain = OneValue(utf8);
    const std::string gzip = Gzip(OneValue(ansi));
    const std::pair<const char*, std::string> kForms[] = {
        {"plain", WithLength(plain)},
        {"chunked", InChunksOf(1000, plain)},
        {"ended by hanging up", "HTTP/1.0 200 OK\r\n\r\n" + plain},
        {"after an interim reply", "HTTP/1.1 100 Continue\r\n\r\n" + WithLength(plain)},
        {"gzip", WithLength(gzip, kOkInGzip)},
        {"gzip in chunks", InChunksOf(7, gzip, kOk + "content-encoding:  gzip \r\n")},
    };

    tlvxSetConnectionInfo(kId, server.Url().c_str(), 60);
    tlvxAddParam(kId, ToWide(utf8, CP_UTF8).c_str());
    for (const auto& [form, reply] : kForms) {
      SCOPED_TRACE(form);
      tlvxFreeMemory(kId);
      server.Answer(reply);
      ASSERT_EQ(tlvxExecuteMethod(kId), 1) << Error();
      EXPECT_TRUE(Field() == utf8);
      EXPECT_NE(server.TakeRequests().at(0).body.find("<PARAM>" + ansi + "</PARAM>"), ansi.npos);
    }
  }

  static void Trust(const Certificate& certificate) {
    const auto file = wince::control::HostPathOf(u"trusted.pem");
    certificate.WriteTo(file);
    setenv("SSL_CERT_FILE", file.c_str(), true);
  }

  // The error of a call to a server that sends `start`, and then `more` for as long as it can.
  std::string ErrorOfEndless(const std::string& start, const std::string& more) {
    server_.Answer([=](Peer& peer) {
      for (bool connected = peer.Send(start); connected;) connected = peer.Send(more);
    });
    return tlvxExecuteMethod(kId) ? "success" : Error();
  }
};

TEST_F(WebReply, ArrivesOverHttp) { ExpectEveryFormToArrive(server_); }

TEST_F(WebReply, ArrivesOverHttps) {
  const Certificate certificate("IP:127.0.0.1");
  Trust(certificate);
  LoopbackServer server(&certificate);
  ExpectEveryFormToArrive(server);
}

// Bytes that make no character read as they would in the text of the whole reply, wherever they
// lie in a name or a value, and the value at the reply's very end: in UTF-8 each such byte is
// replaced alone, and in the ANSI code page a pair that has no character becomes one '?' and a
// first byte that nothing may follow becomes one alone.
TEST_F(WebReply, ReadsBadBytesAsTheWholeTextWould) {
  const struct {
    const char* what;
    std::string name, value;
    std::u16string name_text, value_text;
  } kUtf8Cases[] =
      {
          {"cut sequences", "\xED\x95",
           "a\xE3\x80"
           "b",
           u"\uFFFD\uFFFD", u"a\uFFFD\uFFFDb"},
          {"an overlong '<'", "N", "\xC0\xBC/F>", u"N", u"\uFFFD\uFFFD/F>"},
          {"a sequence cut by the end tag", "이름\xF0\x9F", "가\xEA\xB0", u"이름\uFFFD\uFFFD",
           u"가\uFFFD\uFFFD"},
          {"lone continuations and a surrogate", "\x80", "\xBF\xED\xA0\x80", u"\uFFFD",
           u"\uFFFD\uFFFD\uFFFD\uFFFD"},
      },
    kAnsiCases[] = {
        {"a pair that has no character", "\xC9\xA1",
         "a\xC9\xA1"
         "b",
         u"?", u"a?b"},
        {"a first byte before the end tag", "\xB0", "\xB0\xA1\xB0", u"?", u"가?"},
        {"first bytes before ASCII and alone", "\x81[",
         "\xFF\x80\x81"
         "a",
         u"?[", u"??\uAC35"},
    };
  const auto body = [](const std::string& name, const std::string& value) {
    return "<RESULT>OK</RESULT><PARAMKIND>SELECT</PARAMKIND><PARAMCOUNT>1</PARAMCOUNT>"
           "<RECORDCOUNT>1</RECORDCOUNT><FIELDCOUNT>1</FIELDCOUNT><NAME>" +
           name + "</NAME><F>" + value + "</F>";
  };
  const auto expect = [this](const std::string& reply, const std::u16string& name,
                             const std::u16string& value) {
    ASSERT_EQ(Call(reply), 1) << Error();
    EXPECT_EQ(TextAt(tlvxDATA_GetFieldNameAt(kId, 0, 0)), name);
    EXPECT_EQ(TextAt(tlvxDATA_GetFieldAtRs(kId, 0, 0, 0)), value);
    EXPECT_EQ(TextAt(tlvxDATA_GetFieldAtName(kId, name.c_str())), value);
  };
  for (const auto& [what, name, value, name_text, value_text] : kUtf8Cases) {
    SCOPED_TRACE(what);
    expect(WithLength(body(name, value)), name_text, value_text);
    expect(InChunksOf(1, body(name, value)), name_text, value_text);
  }
  for (const auto& [what, name, value, name_text, value_text] : kAnsiCases) {
    SCOPED_TRACE(what);
    expect(WithLength(Gzip(body(name, value)), kOkInGzip), name_text, value_text);
  }
}

TEST_F(WebReply, NeedsATrustedCertificateThatNamesTheServer) {
  const Certificate untrusted("IP:127.0.0.1");
  const Certificate of_another_host("DNS:example.com");
  Trust(of_another_host);
  for (const Certificate* certificate : {&untrusted, &of_another_host}) {
    LoopbackServer server(certificate);
    server.Answer(WithLength(OneValue("x")));
    tlvxSetConnectionInfo(kId, server.Url().c_str(), 60);
    EXPECT_EQ(tlvxExecuteMethod(kId), 0);
    EXPECT_EQ(Error(), kTransferError);
    EXPECT_THAT(server.TakeRequests(), IsEmpty());
  }
}

TEST_F(WebReply, ThatIsBadSaysWhyAndLeavesTheResults) {
  const std::string good = OneValue("new");
  const std::string gzip = Gzip(good);
  const std::string whole = WithLength(good);
  const std::string chunked = InChunksOf(1000, good);
  const std::string server_error = "HTTP/1.1 500 Internal Server Error\r\n";
  const std::string error_page = "\r\n에러를 가지고 있는 페이지입니다.\r\nInternal Server Error";
  const std::string wrong_server = "잘못된 웹서버이거나 에러를 가지고 있는 페이지입니다.\r\n";

  // No two neighbours have the same text, so each is seen to be set.
  const std::pair<std::string, std::string> kCases[] = {
      {"", kTransferError},
      {WithLength("<RESULT>OK</RESULT>"), "XML 데이타 포맷 오류 - <PARAMKIND>가 없습니다."},
      {kOk + "Content-Le", kTransferError},
      {WithLength("<RESULT>OK</RESULT><PARAMKIND>select</PARAMKIND>"),
       "XML 데이타 포맷 오류 - 정해지지 않은 <PARAMKIND>입니다."},
      {whole.substr(0, whole.size() - 1), kTransferError},
      {WithLength("<DESCRIPTION>표 없음</DESCRIPTION><RESULT>ERROR</RESULT>"), "표 없음"},
      {chunked.substr(0, chunked.size() - 5), kTransferError},
      {WithLength("<RESULT>ERROR</RESULT>"), ""},
      {"SSH-2.0-Server\r\n", kTransferError},
      {WithLength("<html>"), wrong_server + "<html>"},
      {WithLength("</RESULT><RESULT>ERR"), wrong_server + "</RESULT><RESULT>ERR"},
      {WithLength(good, server_error), good + error_page},
      {WithLength(Gzip(kKoreanInAnsi), server_error + "Content-Encoding: gzip\r\n"),
       kKoreanInUtf8 + error_page},
      {WithLength(good, "HTTP/1.1 404 Not Found\r\n"), "Not Found"},
      {WithLength("", "HTTP/1.1 307 Moved\r\nLocation: /other\r\n"), "Moved"},
      {WithLength(""), "웹페이지에서 리턴된 데이타가 없습니다."},
      {WithLength(std::string(gzip).replace(10, 1, "\xFF"), kOkInGzip), kDataError},
      {WithLength(Gzip(""), kOkInGzip), "웹페이지에서 리턴된 데이타가 없습니다."},
      {WithLength("abc", kOkInGzip), kDataError},
      {WithLength(ClaimingSize(gzip, {"\1\0\0\0", 4}), kOkInGzip), "데이타 압축 에러(Z_BUF_ERROR)"},
      {WithLength(gzip.substr(0, 17), kOkInGzip), kDataError},
      {WithLength(ClaimingSize(gzip, {"\1\0\0\x10", 4}), kOkInGzip), kOutOfMemory},
      {WithLength(ClaimingSize(gzip, {"\0\0\0\x10", 4}), kOkInGzip), kDataError},
      {kOk + "Content-Length: 268435457\r\n\r\n", kOutOfMemory},
      {kOk + "Content-Length: 100\r\n\r\n", kTransferError},
      {kOkInGzip + "Content-Length: 4294967297\r\n\r\n", kOutOfMemory},
  };

  ASSERT_EQ(Call(WithLength(OneValue("old"))), 1);
  server_.TakeRequests();
  for (const auto& [reply, error] : kCases) {
    SCOPED_TRACE(testing::PrintToString(reply));
    EXPECT_EQ(Call(reply), 0);
    EXPECT_EQ(Error(), error);
    EXPECT_EQ(Field(), "old");
    EXPECT_THAT(server_.TakeRequests(), SizeIs(1));
  }

  EXPECT_EQ(Call(whole), 1);
  EXPECT_EQ(Field(), "new");
  EXPECT_EQ(Error(), kOutOfMemory);
}

TEST_F(WebReply, FromAServerThatIsDownIsAnError) {
  tlvxSetConnectionInfo(kId, u"http://127.0.0.1:1/", 60);
  EXPECT_EQ(tlvxExecuteMethod(kId), 0);
  EXPECT_EQ(Error(), kTransferError);
}

TEST_F(WebReply, ThatStallsIsGivenUp) {
  wince::control::SetStallLimit(100ms);
  for (const std::string& start : {std::string(), kOk + "\r\n" + OneValue("x")}) {
    server_.Answer([start](Peer& peer) {
      peer.Send(start);
      peer.AwaitHangUp();
    });
    EXPECT_EQ(tlvxExecuteMethod(kId), 0);
    EXPECT_EQ(Error(), kTransferError);
  }
}

TEST_F(WebReply, ThatNeverEndsIsCutOff) {
  const std::string block(1 << 20, 'x');
  EXPECT_EQ(ErrorOfEndless(kOk, "Header: again\r\n"), kTransferError);
  EXPECT_EQ(ErrorOfEndless(kOk + "\r\n", block), kOutOfMemory);
  EXPECT_EQ(ErrorOfEndless("HTTP/1.1 101 Switching\r\n\r\n", block), kTransferError);
}

}  // namespace
}  // namespace ov410::test
