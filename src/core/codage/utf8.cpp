/*
 * Decodes and encodes UTF-8 one character at a time, and the whole-text functions loop over those
 * two steps. The reading position belongs to the caller and moves forward even when a sequence is
 * refused, so a caller may either give up, as Decoder_utf8 does, or carry on from there.
 */
#include "core/codage/utf8.h"

#include <array>

namespace okavire {
namespace {

// The smallest code point that a sequence of 2, 3 or 4 bytes may carry; a smaller one is
// an overlong form, which would let "/" or a zero byte through in disguise.
constexpr std::array<char32_t, 4> plus_petit_point = {0, 0x80, 0x800, 0x10000};
constexpr char32_t premier_substitut = 0xD800;
constexpr char32_t dernier_substitut = 0xDFFF;
constexpr char32_t dernier_point = 0x10FFFF;

// The number of continuation bytes, 0 to 3, picks the minimum. C0 AF carries 0x2F with one
// continuation byte, below 0x80, so it is refused.
bool Est_valide(char32_t point, std::size_t suite) {
    return point >= plus_petit_point[suite] && point <= dernier_point &&
           (point < premier_substitut || point > dernier_substitut);
}

} // namespace

std::optional<char32_t> Lire_utf8(std::string_view octets, std::size_t& i) {
    // The position must be inside the input: this byte is read, and passed, before any check.
    const auto premier = static_cast<unsigned char>(octets[i++]);
    std::size_t suite = 0;
    char32_t point = 0;
    if (premier < 0x80) {
        return premier;
    } else if ((premier & 0xE0) == 0xC0) {
        suite = 1;
        point = premier & 0x1F;
    } else if ((premier & 0xF0) == 0xE0) {
        suite = 2;
        point = premier & 0x0F;
    } else if ((premier & 0xF8) == 0xF0) {
        suite = 3;
        point = premier & 0x07;
    } else {
        return std::nullopt;
    }
    for (std::size_t k = 0; k < suite; ++k) {
        // The byte that breaks a sequence is not consumed, so the next call can read it as the
        // start of another.
        if (i >= octets.size() || (static_cast<unsigned char>(octets[i]) & 0xC0) != 0x80) {
            return std::nullopt;
        }
        // Each continuation byte adds six low bits: E2 82 AC goes through 0x2 and 0x82 to 0x20AC.
        point = (point << 6) | (static_cast<unsigned char>(octets[i++]) & 0x3F);
    }
    if (!Est_valide(point, suite)) {
        return std::nullopt;
    }
    return point;
}

void Ajouter_utf8(std::string& sortie, char32_t caractere) {
    if (caractere < 0x80) {
        sortie += static_cast<char>(caractere);
    } else if (caractere < 0x800) {
        // The high bits go first, under the marker that tells the length: U+00E9 becomes C3 A9.
        sortie += static_cast<char>(0xC0 | (caractere >> 6));
        sortie += static_cast<char>(0x80 | (caractere & 0x3F));
    } else if (caractere < 0x10000) {
        sortie += static_cast<char>(0xE0 | (caractere >> 12));
        sortie += static_cast<char>(0x80 | ((caractere >> 6) & 0x3F));
        sortie += static_cast<char>(0x80 | (caractere & 0x3F));
    } else {
        sortie += static_cast<char>(0xF0 | (caractere >> 18));
        sortie += static_cast<char>(0x80 | ((caractere >> 12) & 0x3F));
        sortie += static_cast<char>(0x80 | ((caractere >> 6) & 0x3F));
        sortie += static_cast<char>(0x80 | (caractere & 0x3F));
    }
}

std::optional<std::u32string> Decoder_utf8(std::string_view octets) {
    std::u32string texte;
    // A character takes at least one byte, so the text never outgrows this.
    texte.reserve(octets.size());
    std::size_t i = 0;
    while (i < octets.size()) {
        const auto caractere = Lire_utf8(octets, i);
        if (!caractere) {
            // What was decoded so far is dropped, which lets Lire_caracteres read the file again
            // as code page 1252.
            return std::nullopt;
        }
        texte += *caractere;
    }
    return texte;
}

std::string Encoder_utf8(std::u32string_view texte) {
    std::string sortie;
    sortie.reserve(texte.size());
    for (const char32_t caractere : texte) {
        Ajouter_utf8(sortie, caractere);
    }
    return sortie;
}

} // namespace okavire
