// What a server sends, byte for byte.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ov410::test {

inline const std::string kOk = "HTTP/1.1 200 OK\r\n";
inline const std::string kOkInGzip = kOk + "Content-Encoding: gzip\r\n";

// `head` is the status line and any headers, each with its line end.
std::string WithLength(std::string_view body, const std::string& head = kOk);
std::string InChunksOf(std::size_t size, std::string_view body, const std::string& head = kOk);

std::string Gzip(std::string_view bytes);

// The envelope of a successful query around its PARAMCOUNT and result sets.
std::string Selected(std::string_view sets);

}  // namespace ov410::test
