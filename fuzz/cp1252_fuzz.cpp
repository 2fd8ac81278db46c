// The code page conversions, as the file names, the window's texts and the UTF-8 text
// files go through them: any code page text comes back from UTF-8 unchanged, no UTF-8,
// however malformed, gives a '/' or a zero byte that was not written as such, and what the
// exact conversion accepts goes back to the very bytes it came from.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "core/codage/cp1252.h"
#include "core/codage/utf8.h"
#include "fuzz/regles.h"

namespace {

using okavire::fuzz::Exiger;

std::size_t Nombre(std::string_view texte, char octet) {
    return static_cast<std::size_t>(std::count(texte.begin(), texte.end(), octet));
}

constexpr std::size_t octets_utf8_au_plus = 3;

void Verifier_vers_utf8(std::string_view cp1252) {
    const std::string utf8 = okavire::Vers_utf8(cp1252);
    Exiger(okavire::Depuis_utf8(utf8) == cp1252, "a code page text comes back unchanged");
    Exiger(okavire::Decoder_utf8(utf8) == okavire::Depuis_cp1252(cp1252),
           "a code page text's UTF-8 is well-formed, and decodes to its characters");
    Exiger(okavire::Vers_cp1252(okavire::Depuis_cp1252(cp1252)) == cp1252,
           "every byte goes to a character and back");
    Exiger(utf8.size() <= cp1252.size() * octets_utf8_au_plus, "three bytes a character at most");
    Exiger(Nombre(utf8, '/') == Nombre(cp1252, '/'), "a file name's '/' are its own");
    Exiger(Nombre(utf8, '\0') == Nombre(cp1252, '\0'), "a file name's zero bytes are its own");
}

void Verifier_depuis_utf8(std::string_view utf8) {
    const std::string cp1252 = okavire::Depuis_utf8(utf8);
    Exiger(cp1252.size() <= utf8.size(), "one byte at most for each byte read");
    Exiger(Nombre(cp1252, '/') <= Nombre(utf8, '/'), "no '/' in disguise");
    Exiger(Nombre(cp1252, '\0') <= Nombre(utf8, '\0'), "no zero byte in disguise");
    Exiger(okavire::Depuis_utf8(okavire::Vers_utf8(cp1252)) == cp1252,
           "what came from UTF-8 goes back and forth unchanged");
    const auto caracteres = okavire::Decoder_utf8(utf8);
    Exiger(!caracteres || (okavire::Vers_cp1252(*caracteres) == cp1252 &&
                           okavire::Encoder_utf8(*caracteres) == utf8),
           "well-formed UTF-8 decodes to what the lenient conversion gives, and back to its "
           "very bytes");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
    const std::string_view octets(reinterpret_cast<const char*>(donnees), taille);
    Verifier_vers_utf8(octets);
    Verifier_depuis_utf8(octets);
    return 0;
}
