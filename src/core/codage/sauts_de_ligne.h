#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/codage/codage_fichier.h"

namespace okavire {

// A line break is CR LF, or LF alone; a lone CR is an ordinary character.
inline constexpr char32_t retour_chariot = U'\r';
inline constexpr char32_t saut_de_ligne = U'\n';

// How many characters the line break that starts at the position takes: 2 for CR LF, 1 for
// LF alone, 0 where none starts (the LF of a CR LF included). `texte` is anything indexed
// by position, `longueur` long.
template <typename Texte>
std::size_t Longueur_saut(const Texte& texte, std::size_t longueur, std::size_t position) {
    if (position >= longueur) {
        return 0;
    }
    if (texte[position] == retour_chariot) {
        return position + 1 < longueur && texte[position + 1] == saut_de_ligne ? 2 : 0;
    }
    if (texte[position] == saut_de_ligne) {
        return position > 0 && texte[position - 1] == retour_chariot ? 0 : 1;
    }
    return 0;
}

// The characters that Enter inserts in a text of that kind.
std::u32string_view Sequence_saut(Fin_de_ligne fin_de_ligne);
// The kind of the text's first line break; none in a text without one.
std::optional<Fin_de_ligne> Premiere_fin_de_ligne(std::u32string_view texte);
// The text with every line break written in the given kind.
std::u32string Uniformiser_sauts(std::u32string_view texte, Fin_de_ligne fin_de_ligne);
// How many characters a file of that kind holds for the text: each of its line breaks in
// the given kind.
std::size_t Longueur_en_fichier(std::u32string_view texte, Fin_de_ligne fin_de_ligne);

} // namespace okavire
