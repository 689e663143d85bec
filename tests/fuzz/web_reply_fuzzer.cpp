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

// Names and values come out in the order in which the reply has them, so none is read twice.
void Walk(TlvxResultSet& results) {
  const char16_t* read_up_to = nullptr;
  const auto read = [&read_up_to](std::u16string_view text) {
    if (text.empty()) return;
    Require(!read_up_to || text.data() > read_up_to);
    Require(text.find(u"</F>") == text.npos || text.find(u"</NAME>") == text.npos);
    read_up_to = text.data() + text.size();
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

// The text of a gzip body that GzipToWide took, converted from a buffer of its own: the text that
// GzipToWide makes over the inflated bytes must be the same. Its trailer's size is the true one.
std::u16string InflatedElsewhere(std::string_view body) {
  const ov410::ByteView gzip = ov410::AsBytes(body);
  DWORD size = ov410::ReadLittleEndian<std::uint32_t>(gzip.last(sizeof(std::uint32_t)), 0);
  std::string inflated(size, '\0');
  Require(uncompress2(reinterpret_cast<BYTE*>(inflated.data()), &size, gzip.data(), gzip.size()) ==
          0);
  inflated.resize(size);
  return ov410::ToWide(inflated, CP_ACP);
}

// A plain body of known length, as the client turns it into text.
std::u16string Decoded(std::string_view body) {
  Utf8Decoder decoder(body.size());
  decoder.Append(body);
  return std::move(decoder).Finish();
}

}  // namespace

// The input is the body of a reply, compressed if it begins as gzip does.
OV410_FUZZ_TARGET(input) {
  const std::string_view body = ov410::AsText(input);
  try {
    const bool compressed = body.starts_with("\x1F\x8B");
    const std::u16string reply = compressed ? GzipToWide(std::string(body)) : Decoded(body);
    if (compressed) Require(reply == InflatedElsewhere(body));
    if (!compressed) {
      Require(reply == ov410::ToWide(body, CP_UTF8));
      // In pieces cut anywhere, as a body of unknown size arrives: each as long as its first byte
      // says, up to 7 bytes.
      Utf8Gatherer gatherer;
      for (std::size_t at = 0; at < body.size();) {
        const std::size_t length = 1 + static_cast<unsigned char>(body[at]) % 7;
        gatherer.Append(body.substr(at, length));
        at += length;
      }
      Require(std::move(gatherer).Finish() == reply);
    }
    TlvxResultSet results;
    const bool parsed = results.Parse(reply);
    Require(parsed == results.error_text().empty() && (parsed || results.SetCount() == 0));
    Walk(results);
    CheckReply(reply);
  } catch (const TlvxError& error) {
    Require(error.code != TlvxErrorCode::kNone);
  }
}
