#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace okavire {

// Code page 1252: the bytes that the editor speaks, the keyboard types, and older text
// files hold. The five bytes the page leaves unassigned stand for the C1 controls of the
// same value, so that any byte goes to a character and back.
char32_t Caractere_cp1252(std::uint8_t octet);
// The page's byte for a character; none for a character that the page lacks.
std::optional<std::uint8_t> Octet_cp1252(char32_t caractere);

std::u32string Depuis_cp1252(std::string_view octets);
// A character that the page lacks becomes '?'.
std::string Vers_cp1252(std::u32string_view texte);
bool Tient_en_cp1252(std::u32string_view texte);

// The world around the editor (file names, the window's texts) speaks UTF-8.
std::string Vers_utf8(std::string_view cp1252);
// Characters that code page 1252 cannot hold become '?'. Malformed UTF-8 bytes too.
std::string Depuis_utf8(std::string_view utf8);

} // namespace okavire
