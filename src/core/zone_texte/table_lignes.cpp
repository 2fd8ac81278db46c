#include "core/zone_texte/table_lignes.h"

#include <utility>

namespace okavire {

namespace {
// A start counted from the text's start becomes one counted back from its end, and back.
Ligne_affichee Retournee(Ligne_affichee ligne, std::size_t taille) {
    return {taille - ligne.debut, ligne.longueur, ligne.blancs_finaux};
}
} // namespace

void Table_des_lignes::Tout_remplacer(std::vector<Ligne_affichee> lignes, std::size_t taille) {
    avant_ = std::move(lignes);
    apres_.clear();
    taille_ = taille;
}

void Table_des_lignes::Remplacer(std::size_t premiere, std::size_t fin,
                                 const std::vector<Ligne_affichee>& nouvelles, std::size_t taille) {
    Placer_coupure(fin);
    avant_.resize(premiere);
    avant_.insert(avant_.end(), nouvelles.begin(), nouvelles.end());
    taille_ = taille;
}

Ligne_affichee Table_des_lignes::operator[](std::size_t rang) const {
    if (rang < avant_.size()) {
        return avant_[rang];
    }
    return Retournee(apres_[apres_.size() - 1 - (rang - avant_.size())], taille_);
}

std::size_t Table_des_lignes::Ligne_de(std::size_t position) const {
    std::size_t bas = 0;
    std::size_t haut = Nombre();
    while (haut - bas > 1) {
        const std::size_t milieu = bas + (haut - bas) / 2;
        if ((*this)[milieu].debut <= position) {
            bas = milieu;
        } else {
            haut = milieu;
        }
    }
    return bas;
}

// Moves lines across so that exactly `rang` of them hold their start from the text's start.
void Table_des_lignes::Placer_coupure(std::size_t rang) {
    while (avant_.size() > rang) {
        apres_.push_back(Retournee(avant_.back(), taille_));
        avant_.pop_back();
    }
    while (avant_.size() < rang) {
        avant_.push_back(Retournee(apres_.back(), taille_));
        apres_.pop_back();
    }
}

} // namespace okavire
