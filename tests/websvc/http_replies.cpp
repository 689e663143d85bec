#include "tests/websvc/http_replies.h"

#define ZLIB_CONST
#include <zlib.h>

#include <sstream>

namespace ov410::test {

std::string WithLength(std::string_view body, const std::string& head) {
  return (head + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n").append(body);
}

std::string InChunksOf(std::size_t size, std::string_view body, const std::string& head) {
  std::ostringstream reply;
  reply << head << "Transfer-Encoding: chunked\r\n\r\n" << std::hex;
  for (std::size_t start = 0; start < body.size(); start += size) {
    const std::string_view chunk = body.substr(start, size);
    reply << chunk.size() << "\r\n" << chunk << "\r\n";
  }
  reply << "0\r\n\r\n";
  return reply.str();
}

std::string Gzip(std::string_view bytes) {
  constexpr int kGzipWrapper = 16;
  z_stream stream{};
  deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, MAX_WBITS + kGzipWrapper, MAX_MEM_LEVEL,
               Z_DEFAULT_STRATEGY);
  std::string gzip(deflateBound(&stream, bytes.size()), '\0');
  stream.next_in = reinterpret_cast<const Bytef*>(bytes.data());
  stream.avail_in = bytes.size();
  stream.next_out = reinterpret_cast<Bytef*>(gzip.data());
  stream.avail_out = gzip.size();
  deflate(&stream, Z_FINISH);
  gzip.resize(stream.total_out);
  deflateEnd(&stream);
  return gzip;
}

std::string Selected(std::string_view sets) {
  return "<TLVXROOT><RESULT>OK</RESULT><PARAMKIND>SELECT</PARAMKIND>" + std::string(sets) +
         "</TLVXROOT>";
}

}  // namespace ov410::test
