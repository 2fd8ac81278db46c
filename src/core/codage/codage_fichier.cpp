/*
 * Reading settles the encoding first, then takes the kind of line break from the decoded
 * characters; writing makes the breaks uniform before encoding. Nothing is kept between calls: the
 * caller holds the encoding and the kind that reading returned, and hands both back to write.
 */
#include "core/codage/codage_fichier.h"

#include <algorithm>
#include <utility>

#include "core/codage/cp1252.h"
#include "core/codage/sauts_de_ligne.h"
#include "core/codage/utf8.h"

namespace okavire {
namespace {

// The UTF-8 byte-order mark that some programs put at a file's start.
constexpr std::string_view marque_utf8 = "\xEF\xBB\xBF";
constexpr unsigned char dernier_octet_ascii = 0x7F;

// Plain ASCII reads the same in both encodings: it stays code page 1252.
bool Depasse_ascii(std::string_view octets) {
    // Where char is signed, the byte 0xE9 would compare as -23 and pass for ASCII without the
    // cast.
    return std::ranges::any_of(
        octets, [](char octet) { return static_cast<unsigned char>(octet) > dernier_octet_ascii; });
}

Texte_fichier Lire_caracteres(std::string_view octets) {
    const bool marque = octets.starts_with(marque_utf8);
    const std::string_view corps = octets.substr(marque ? marque_utf8.size() : 0);
    if (marque || Depasse_ascii(corps)) {
        if (auto texte = Decoder_utf8(corps)) {
            return {std::move(*texte),
                    marque ? Codage_fichier::utf8_avec_marque : Codage_fichier::utf8};
        }
    }
    // The whole input is decoded, not the part after the mark: when malformed bytes follow a mark,
    // its three bytes become characters too, and writing gives them back.
    return {Depuis_cp1252(octets), Codage_fichier::cp1252};
}

} // namespace

Texte_fichier Decoder_fichier(std::string_view octets) {
    Texte_fichier lu = Lire_caracteres(octets);
    lu.fin_de_ligne = Premiere_fin_de_ligne(lu.texte).value_or(Fin_de_ligne::cr_lf);
    return lu;
}

std::string Encoder_fichier(std::u32string_view texte, Codage_fichier codage,
                            Fin_de_ligne fin_de_ligne) {
    const std::u32string uniforme = Uniformiser_sauts(texte, fin_de_ligne);
    switch (codage) {
    case Codage_fichier::utf8:
        return Encoder_utf8(uniforme);
    case Codage_fichier::utf8_avec_marque:
        return std::string(marque_utf8) + Encoder_utf8(uniforme);
    case Codage_fichier::cp1252:
        break;
    }
    return Vers_cp1252(uniforme);
}

} // namespace okavire
