#include "core/codage/codage_fichier.h"

#include <algorithm>
#include <utility>

#include "core/codage/cp1252.h"

namespace okavire {
namespace {

// The UTF-8 byte-order mark that some programs put at a file's start.
constexpr std::string_view marque_utf8 = "\xEF\xBB\xBF";
constexpr unsigned char dernier_octet_ascii = 0x7F;

// Plain ASCII reads the same in both encodings: it stays code page 1252.
bool Depasse_ascii(std::string_view octets) {
    return std::ranges::any_of(
        octets, [](char octet) { return static_cast<unsigned char>(octet) > dernier_octet_ascii; });
}

} // namespace

Texte_fichier Decoder_fichier(std::string octets) {
    const bool marque = octets.starts_with(marque_utf8);
    const std::string_view corps = std::string_view(octets).substr(marque ? marque_utf8.size() : 0);
    if (marque || Depasse_ascii(corps)) {
        if (auto texte = Depuis_utf8_exact(corps)) {
            return {std::move(*texte),
                    marque ? Codage_fichier::utf8_avec_marque : Codage_fichier::utf8};
        }
    }
    return {std::move(octets), Codage_fichier::cp1252};
}

std::string Encoder_fichier(std::string_view texte, Codage_fichier codage) {
    switch (codage) {
    case Codage_fichier::utf8:
        return Vers_utf8(texte);
    case Codage_fichier::utf8_avec_marque:
        return std::string(marque_utf8) + Vers_utf8(texte);
    case Codage_fichier::cp1252:
        break;
    }
    return std::string(texte);
}

} // namespace okavire
