/*
 * Converts between bytes, code points and UTF-8, with one table for 0x80 to 0x9F; any other byte
 * is its own code point. The string functions apply the single-character conversions to each
 * element, so those between bytes and code points keep the length, while those to and from UTF-8
 * can change it.
 */
#include "core/codage/cp1252.h"

#include <algorithm>
#include <array>

#include "core/codage/utf8.h"

namespace okavire {
namespace {

// Code points of the bytes 0x80 to 0x9F; the five bytes that the code page leaves
// unassigned keep the C1 control of the same value.
constexpr std::uint8_t debut_plage = 0x80;
constexpr std::uint8_t fin_plage = 0x9F;
constexpr std::array<char32_t, 32> plage_80_9f = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
constexpr char32_t dernier_octet = 0xFF;

} // namespace

char32_t Caractere_cp1252(std::uint8_t octet) {
    if (octet >= debut_plage && octet <= fin_plage) {
        return plage_80_9f[octet - debut_plage];
    }
    return octet;
}

std::optional<std::uint8_t> Octet_cp1252(char32_t caractere) {
    // U+00E9 gives 0xE9 directly. The range 0x80 to 0x9F has to be looked up: U+0081 is in the
    // table and keeps its byte, but U+0080 is not and has none.
    if (caractere < debut_plage || (caractere > fin_plage && caractere <= dernier_octet)) {
        return static_cast<std::uint8_t>(caractere);
    }
    const auto trouve = std::ranges::find(plage_80_9f, caractere);
    if (trouve == plage_80_9f.end()) {
        return std::nullopt;
    }
    // The place in the table is the offset from 0x80: U+20AC, at 0, gives 0x80, and U+0178, at 31,
    // gives 0x9F.
    return static_cast<std::uint8_t>(debut_plage + (trouve - plage_80_9f.begin()));
}

std::u32string Depuis_cp1252(std::string_view octets) {
    std::u32string texte(octets.size(), U'\0');
    std::ranges::transform(octets, texte.begin(), [](char octet) {
        return Caractere_cp1252(static_cast<std::uint8_t>(octet));
    });
    return texte;
}

std::string Vers_cp1252(std::u32string_view texte) {
    std::string octets(texte.size(), '\0');
    std::ranges::transform(texte, octets.begin(), [](char32_t caractere) {
        return static_cast<char>(Octet_cp1252(caractere).value_or('?'));
    });
    return octets;
}

bool Tient_en_cp1252(std::u32string_view texte) {
    return std::ranges::all_of(
        texte, [](char32_t caractere) { return Octet_cp1252(caractere).has_value(); });
}

std::string Vers_utf8(std::string_view cp1252) {
    std::string sortie;
    sortie.reserve(cp1252.size());
    for (const char octet : cp1252) {
        Ajouter_utf8(sortie, Caractere_cp1252(static_cast<std::uint8_t>(octet)));
    }
    return sortie;
}

std::string Depuis_utf8(std::string_view utf8) {
    std::string sortie;
    sortie.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        // Even a failed read moves i by at least one byte, so the loop ends. A malformed sequence
        // gives one '?' for the bytes it consumed: E2 82 41 becomes "?A".
        const auto caractere = Lire_utf8(utf8, i);
        sortie += static_cast<char>(caractere ? Octet_cp1252(*caractere).value_or('?') : '?');
    }
    return sortie;
}

} // namespace okavire
