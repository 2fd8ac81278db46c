#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace okavire {

// UTF-8, the encoding of today's text files, file names and window texts.

// Decodes one sequence at position i and moves past it; none for a malformed one (a stray
// or missing continuation byte, an overlong form, a surrogate, a point past U+10FFFF).
std::optional<char32_t> Lire_utf8(std::string_view octets, std::size_t& i);
void Ajouter_utf8(std::string& sortie, char32_t caractere);

// The characters of well-formed UTF-8; none when any byte is malformed.
std::optional<std::u32string> Decoder_utf8(std::string_view octets);
std::string Encoder_utf8(std::u32string_view texte);

} // namespace okavire
