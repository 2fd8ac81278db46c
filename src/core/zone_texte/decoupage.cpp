#include "core/zone_texte/decoupage.h"

#include <algorithm>

namespace okavire {

namespace {
bool Est_blanc(char octet) {
    return octet == ' ' || octet == '\t';
}
} // namespace

std::vector<Ligne_affichee> Decoupage::Lignes(std::size_t debut, std::size_t fin) const {
    std::vector<Ligne_affichee> lignes;
    while (true) {
        const std::size_t saut = texte_.Saut_apres(debut);
        if (saut == std::string::npos || saut >= fin) {
            Couper_paragraphe(debut, fin, lignes);
            return lignes;
        }
        Couper_paragraphe(debut, saut, lignes);
        debut = saut + 2;
    }
}

void Decoupage::Couper_paragraphe(std::size_t debut, std::size_t fin,
                                  std::vector<Ligne_affichee>& lignes) const {
    if (debut == fin) {
        lignes.push_back({debut, 0});
    }
    while (debut < fin) {
        const std::size_t coupure = Coupure(debut, fin);
        lignes.push_back({debut, coupure - debut});
        debut = coupure;
    }
}

// Where the line that starts at `debut` ends: after the last blank that fits (the blanks
// that follow a word stay on its line, even past the width), else at the last character
// that fits, with one character at least.
std::size_t Decoupage::Coupure(std::size_t debut, std::size_t fin) const {
    const std::size_t hors_largeur = Premier_hors_largeur(debut, fin);
    if (hors_largeur == fin) {
        return fin;
    }
    if (Est_blanc(texte_[hors_largeur])) {
        std::size_t apres_blancs = hors_largeur;
        while (apres_blancs < fin && Est_blanc(texte_[apres_blancs])) {
            ++apres_blancs;
        }
        return apres_blancs;
    }
    for (std::size_t position = hors_largeur; position > debut; --position) {
        if (Est_blanc(texte_[position - 1])) {
            return position;
        }
    }
    return std::max(hors_largeur, debut + 1);
}

std::size_t Decoupage::Premier_hors_largeur(std::size_t debut, std::size_t fin) const {
    int largeur = 0;
    std::size_t position = debut;
    while (position < fin) {
        largeur += largeurs_[static_cast<unsigned char>(texte_[position])];
        if (largeur > largeur_) {
            break;
        }
        ++position;
    }
    return position;
}

} // namespace okavire
