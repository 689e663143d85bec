#include <tlvxzipce.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

#include "common/bytes.h"
#include "common/text.h"
#include "tests/fuzz/fuzz.h"
#include "websvc/envelope.h"
#include "websvc/errors.h"
#include "websvc/reply_body.h"
#include "websvc/result_set.h"

namespace {

using namespace ov410::websvc;
using ov410::fuzz::Require;

constexpr int kMostWalked = 8;

// Names and values come out in the order in which the reply has them, so none is read twice, and
// each is the text that its bytes make within the text of the whole reply.
void Walk(TlvxResultSet& results, std::u16string_view whole) {
  std::size_t read_up_to = 0;
  const auto read = [&](std::u16string_view text) {
    if (text.empty()) return;
    const std::size_t at = whole.find(text, read_up_to);
    Require(at != whole.npos);
    Require(text.find(u"</F>") == text.npos || text.find(u"</NAME>") == text.npos);
    read_up_to = at + text.size();
  };

  for (int set = 0; set < std::min(results.SetCount(), kMostWalked); ++set) {
    Require(results.current_set() == set);
    const int fields = results.FieldCount(set);
    for (int field = 0; field < fields; ++field) read(results.FieldName(set, field));
    for (int record = 0; record < std::min(results.RecordCount(set), kMostWalked); ++record) {
      Require(results.current_record() == record);
      for (int field = 0; field < fields; ++field) read(results.Value(set, record, field));
      results.MoveNext();
    }
    results.MoveLast();
    Require(results.Value(set, results.current_record() + 1, 0).empty());
    results.MoveNextResultSet();
  }
}

// A gzip body inflated into a buffer of its own, which Inflated must match. Its trailer's size is
// the true one.
std::string InflatedElsewhere(std::string_view body) {
  const ov410::ByteView gzip = ov410::AsBytes(body);
  DWORD size = ov410::ReadLittleEndian<std::uint32_t>(gzip.last(sizeof(std::uint32_t)), 0);
  std::string inflated(size, '\0');
  Require(uncompress2(reinterpret_cast<BYTE*>(inflated.data()), &size, gzip.data(), gzip.size()) ==
          0);
  inflated.resize(size);
  return inflated;
}

}  // namespace

// The input is the body of a reply, compressed if it begins as gzip does.
OV410_FUZZ_TARGET(input) {
  const std::string_view body = ov410::AsText(input);
  try {
    const bool compressed = body.starts_with("\x1F\x8B");
    ReplyBody reply;
    if (compressed) {
      reply = Inflated(std::string(body));
      Require(reply.bytes == InflatedElsewhere(body) && reply.code_page == CP_ACP);
    } else {
      PlainBody whole(body.size());
      whole.Append(body);
      reply = std::move(whole).Finish();
      Require(reply.bytes == body && reply.code_page == CP_UTF8);
      // In pieces cut anywhere, as a body of unknown size arrives: each as long as its first byte
      // says, up to 7 bytes.
      PlainBody pieces(0);
      for (std::size_t at = 0; at < body.size();) {
        const std::size_t length = 1 + static_cast<unsigned char>(body[at]) % 7;
        pieces.Append(body.substr(at, length));
        at += length;
      }
      Require(std::move(pieces).Finish().bytes == body);
    }
    const std::u16string whole = reply.Text();
    Require(whole == ov410::ToWide(reply.bytes, reply.code_page));
    TlvxResultSet results;
    const bool parsed = results.Parse(reply);
    Require(parsed == results.error_text().empty() && (parsed || results.SetCount() == 0));
    Walk(results, whole);
    CheckReply(reply);
  } catch (const TlvxError& error) {
    Require(error.code != TlvxErrorCode::kNone);
  }
}
