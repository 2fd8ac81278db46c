/*
 * Finds, rewrites and counts the line breaks of decoded text, with Longueur_saut alone deciding
 * where one starts. Rewriting and counting share the same walk and differ only in what they do at
 * each character and break, so the count equals the length of the rewritten text without building
 * it.
 */
#include "core/codage/sauts_de_ligne.h"

namespace okavire {
namespace {

constexpr std::u32string_view cr_lf = U"\r\n";
constexpr std::u32string_view lf = U"\n";

// Calls `ordinaire(caractere)` for each character that is not part of a line break and
// `saut()` for each line break, in order.
template <typename Ordinaire, typename Saut>
void Parcourir(std::u32string_view texte, Ordinaire ordinaire, Saut saut) {
    for (std::size_t position = 0; position < texte.size();) {
        const std::size_t longueur = Longueur_saut(texte, texte.size(), position);
        if (longueur > 0) {
            saut();
            // Both characters of a CR LF are passed at once; a single step would hand its LF on as
            // an ordinary character.
            position += longueur;
        } else {
            ordinaire(texte[position]);
            ++position;
        }
    }
}

} // namespace

std::u32string_view Sequence_saut(Fin_de_ligne fin_de_ligne) {
    return fin_de_ligne == Fin_de_ligne::lf ? lf : cr_lf;
}

std::optional<Fin_de_ligne> Premiere_fin_de_ligne(std::u32string_view texte) {
    for (std::size_t position = 0; position < texte.size(); ++position) {
        switch (Longueur_saut(texte, texte.size(), position)) {
        case 1:
            return Fin_de_ligne::lf;
        case 2:
            return Fin_de_ligne::cr_lf;
        default:
            break;
        }
    }
    return std::nullopt;
}

std::u32string Uniformiser_sauts(std::u32string_view texte, Fin_de_ligne fin_de_ligne) {
    std::u32string uniforme;
    // A first size only: each lone LF written as CR LF adds one character.
    uniforme.reserve(texte.size());
    const std::u32string_view sequence = Sequence_saut(fin_de_ligne);
    Parcourir(
        texte, [&](char32_t caractere) { uniforme += caractere; }, [&] { uniforme += sequence; });
    return uniforme;
}

std::size_t Longueur_en_fichier(std::u32string_view texte, Fin_de_ligne fin_de_ligne) {
    std::size_t longueur = 0;
    const std::size_t saut = Sequence_saut(fin_de_ligne).size();
    // Counts characters, not encoded bytes: "a\nb" counts 4 with CR LF and 3 with LF.
    Parcourir(
        texte, [&](char32_t) { ++longueur; }, [&] { longueur += saut; });
    return longueur;
}

} // namespace okavire
