/*
 * Fills the two width caches behind operator() on first use: a table indexed by the character
 * itself, and a map for 256 and above.
 */
#include "core/zone_texte/largeurs_caracteres.h"

#include <string_view>

namespace okavire {

void Largeurs_caracteres::Mesurer_courants() const {
    if (courants_mesures_) {
        return;
    }
    for (std::size_t rang = 0; rang < courants_.size(); ++rang) {
        const char32_t caractere = static_cast<char32_t>(rang);
        courants_[rang] = mesure_.Largeur(std::u32string_view(&caractere, 1));
    }
    // Set last, so that a measure that throws leaves the table to be filled again.
    courants_mesures_ = true;
}

int Largeurs_caracteres::Autre(char32_t caractere) const {
    // Presence decides, not the value: a width of 0 is remembered too.
    const auto connue = autres_.find(caractere);
    if (connue != autres_.end()) {
        return connue->second;
    }
    const int largeur = mesure_.Largeur(std::u32string_view(&caractere, 1));
    autres_.emplace(caractere, largeur);
    return largeur;
}

} // namespace okavire
