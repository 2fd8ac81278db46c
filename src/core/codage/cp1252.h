#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace okavire {

// The editor's texts are code page 1252 bytes; the world around it (file names, the
// window's texts) speaks UTF-8.
std::string Vers_utf8(std::string_view cp1252);
// Characters that code page 1252 cannot hold become '?'. Malformed UTF-8 bytes too.
std::string Depuis_utf8(std::string_view utf8);
// The code page text of well-formed UTF-8 whose every character the page holds, so that
// Vers_utf8 gives these very bytes back; none otherwise.
std::optional<std::string> Depuis_utf8_exact(std::string_view utf8);

} // namespace okavire
