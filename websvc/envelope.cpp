#include "websvc/envelope.h"

#include <algorithm>
#include <optional>
#include <span>

#include "common/text.h"
#include "websvc/errors.h"
#include "websvc/text_search.h"

namespace ov410::websvc {
namespace {

struct Escape {
  char character;
  std::string_view replacement;
};

// The server decodes the form first and parses the XML second.
constexpr Escape kFormEscapes[] = {{'%', "%25"}, {' ', "%20"}, {'+', "%2B"}, {'=', "%3D"}};
constexpr Escape kMarkupEscapes[] = {{'&', "%26amp;"}, {'<', "%26lt;"}, {'>', "%26gt;"}};

// None of the escaped characters can be the second byte of an ANSI character.
std::string Escaped(std::string_view ansi, std::span<const Escape> escapes) {
  std::string escaped;
  for (const char character : ansi) {
    const auto escape = std::ranges::find(escapes, character, &Escape::character);
    if (escape == escapes.end()) {
      escaped += character;
    } else {
      escaped += escape->replacement;
    }
  }
  return escaped;
}

std::string EscapeParam(WideView value) {
  return Escaped(Escaped(ToMultiByte(Trimmed(value)), kFormEscapes), kMarkupEscapes);
}

std::string Element(const std::string& name, const std::string& content) {
  return '<' + name + '>' + content + "</" + name + '>';
}

}  // namespace

std::string BuildRequestBody(const MethodCall& call) {
  std::string params;
  for (const WideString& value : call.params) params += Element("PARAM", EscapeParam(value));

  std::string envelope = Element("KIND", "METHOD") + Element("PARAMKIND", "PARAM");
  envelope += Element("METHODNAME", Escaped(ToMultiByte(call.name), kMarkupEscapes));
  envelope += Element("PARAMCOUNT", std::to_string(call.params.size()));
  envelope += Element("FIELDCOUNT", std::to_string(call.field_count));
  if (!params.empty()) envelope += Element("PARAMS", params);
  return "Param=" + Element("TLVXROOT", envelope);
}

ReplyKind CheckReply(const ReplyBody& reply) {
  using enum TlvxErrorCode;
  if (reply.bytes.empty()) {
    throw TlvxError{kEmptyReply, TEXT("웹페이지에서 리턴된 데이타가 없습니다.")};
  }

  const auto text_of = [&reply](std::string_view name) -> std::optional<WideString> {
    const auto content = ExtractTagText(reply.bytes, name);
    if (!content) return std::nullopt;
    return reply.TextOf(*content);
  };
  const auto result = text_of("RESULT");
  if (!result) {
    throw TlvxError{kErrorPage, TEXT("잘못된 웹서버이거나 에러를 가지고 있는 페이지입니다.\r\n") +
                                    reply.Text()};
  }
  if (result == TEXT("ERROR")) {
    throw TlvxError{kMethodFailed, text_of("DESCRIPTION").value_or(TEXT(""))};
  }

  const auto kind = text_of("PARAMKIND");
  if (!kind) throw TlvxError{kReplyFormat, TEXT("XML 데이타 포맷 오류 - <PARAMKIND>가 없습니다.")};
  if (kind == TEXT("SELECT") || kind == TEXT("PARAM")) return ReplyKind::kResultSets;
  if (kind == TEXT("UPDATE")) return ReplyKind::kUpdate;
  throw TlvxError{kReplyFormat, TEXT("XML 데이타 포맷 오류 - 정해지지 않은 <PARAMKIND>입니다.")};
}

}  // namespace ov410::websvc
