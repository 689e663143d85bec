// The URLs that are handed to libcurl.
#pragma once

#include <wininet.h>

#include <string>
#include <string_view>

namespace wince {

// Whether the text can stand for the host in a URL and be taken for nothing else.
bool IsHostName(std::u16string_view text);

// Whether the host is this machine.
bool IsLoopback(std::u16string_view host);

std::string MakeUrl(bool secure, std::u16string_view host, INTERNET_PORT port,
                    std::u16string_view object);

}  // namespace wince
