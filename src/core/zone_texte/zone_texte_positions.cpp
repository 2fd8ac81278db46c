// Caret positions in the text: a line break (CR LF, or LF alone) is one unit, and words
// are runs of characters between blanks and line breaks.
#include "core/zone_texte/zone_texte.h"

#include <algorithm>

namespace okavire {

std::size_t Zone_texte::Normaliser(std::size_t position) const {
    position = std::min(position, texte_.Longueur());
    if (position > 0 && texte_.Longueur_saut(position - 1) == 2) {
        return position - 1;
    }
    return position;
}

std::size_t Zone_texte::Precedent(std::size_t position) const {
    if (position >= 2 && texte_.Longueur_saut(position - 2) == 2) {
        return position - 2;
    }
    return position > 0 ? position - 1 : 0;
}

std::size_t Zone_texte::Suivant(std::size_t position) const {
    if (const std::size_t saut = texte_.Longueur_saut(position); saut > 0) {
        return position + saut;
    }
    return std::min(position + 1, texte_.Longueur());
}

bool Zone_texte::Est_separateur(std::size_t position) const {
    const char32_t caractere = texte_[position];
    return caractere == U' ' || caractere == U'\t' || texte_.Longueur_saut(position) > 0 ||
           (position > 0 && texte_.Longueur_saut(position - 1) == 2);
}

// The start of the word before the position (a word just left is skipped whole).
std::size_t Zone_texte::Mot_precedent(std::size_t position) const {
    while (position > 0 && Est_separateur(position - 1)) {
        --position;
    }
    while (position > 0 && !Est_separateur(position - 1)) {
        --position;
    }
    return position;
}

// The start of the next word, or the text's end.
std::size_t Zone_texte::Mot_suivant(std::size_t position) const {
    while (position < texte_.Longueur() && !Est_separateur(position)) {
        ++position;
    }
    while (position < texte_.Longueur() && Est_separateur(position)) {
        ++position;
    }
    return position;
}

} // namespace okavire
