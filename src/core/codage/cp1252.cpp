#include "core/codage/cp1252.h"

#include <array>
#include <cstdint>
#include <optional>

namespace okavire {
namespace {

// Code points of the bytes 0x80 to 0x9F; the five bytes that the code page leaves
// unassigned keep the C1 control of the same value.
constexpr std::array<char32_t, 32> plage_80_9f = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char32_t Point_de_code(unsigned char octet) {
    if (octet >= 0x80 && octet <= 0x9F) {
        return plage_80_9f[octet - 0x80];
    }
    return octet;
}

void Ajouter_utf8(std::string& sortie, char32_t point) {
    if (point < 0x80) {
        sortie += static_cast<char>(point);
    } else if (point < 0x800) {
        sortie += static_cast<char>(0xC0 | (point >> 6));
        sortie += static_cast<char>(0x80 | (point & 0x3F));
    } else {
        sortie += static_cast<char>(0xE0 | (point >> 12));
        sortie += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        sortie += static_cast<char>(0x80 | (point & 0x3F));
    }
}

// The code page's byte for a character; none for a character that the page lacks.
std::optional<char> Octet_cp1252(char32_t point) {
    if (point < 0x80 || (point >= 0xA0 && point <= 0xFF)) {
        return static_cast<char>(point);
    }
    for (std::size_t i = 0; i < plage_80_9f.size(); ++i) {
        if (plage_80_9f[i] == point) {
            return static_cast<char>(0x80 + i);
        }
    }
    return std::nullopt;
}

// The smallest code point that a sequence of 2, 3 or 4 bytes may carry; a smaller one is
// an overlong form, which would let "/" or a zero byte through in disguise.
constexpr std::array<char32_t, 4> plus_petit_point = {0, 0x80, 0x800, 0x10000};

// Decodes one UTF-8 sequence at position i and moves past it; none for malformed input.
std::optional<char32_t> Lire_utf8(std::string_view texte, std::size_t& i) {
    const auto premier = static_cast<unsigned char>(texte[i++]);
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
        if (i >= texte.size() || (static_cast<unsigned char>(texte[i]) & 0xC0) != 0x80) {
            return std::nullopt;
        }
        point = (point << 6) | (static_cast<unsigned char>(texte[i++]) & 0x3F);
    }
    if (point < plus_petit_point[suite]) {
        return std::nullopt;
    }
    return point;
}

} // namespace

std::string Vers_utf8(std::string_view cp1252) {
    std::string sortie;
    sortie.reserve(cp1252.size());
    for (const char octet : cp1252) {
        Ajouter_utf8(sortie, Point_de_code(static_cast<unsigned char>(octet)));
    }
    return sortie;
}

std::string Depuis_utf8(std::string_view utf8) {
    std::string sortie;
    sortie.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto point = Lire_utf8(utf8, i);
        sortie += point ? Octet_cp1252(*point).value_or('?') : '?';
    }
    return sortie;
}

std::optional<std::string> Depuis_utf8_exact(std::string_view utf8) {
    std::string sortie;
    sortie.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto point = Lire_utf8(utf8, i);
        const auto octet = point ? Octet_cp1252(*point) : std::nullopt;
        if (!octet) {
            return std::nullopt;
        }
        sortie += *octet;
    }
    return sortie;
}

} // namespace okavire
