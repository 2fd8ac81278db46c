/*
 * Holds the wrapped lines as two stacks whose tops meet at the place of the last edit. A
 * replacement first moves that meeting point, then swaps lines on top of `avant_`, and stores the
 * new text size last. Old lines waiting to be rejoined lie at the bottom of `apres_`, under the
 * known ones, until `Prolonger` drops them or counts them as known again.
 */
#include "core/zone_texte/table_lignes.h"

#include <string>
#include <utility>

namespace okavire {

namespace {
// A start counted from the text's start becomes one counted back from its end, and back.
Ligne_affichee Retournee(Ligne_affichee ligne, std::size_t taille) {
    // The subtraction is its own inverse: in 100 bytes, a start of 30 becomes 70, and 70 becomes
    // 30.
    return {taille - ligne.debut, ligne.longueur, ligne.blancs_finaux};
}
} // namespace

void Table_des_lignes::Tout_remplacer(std::vector<Ligne_affichee> lignes, std::size_t taille) {
    avant_ = std::move(lignes);
    apres_.clear();
    taille_ = taille;
    reprise_depuis_fin_.reset();
    a_rejoindre_ = 0;
}

void Table_des_lignes::Remplacer(std::size_t premiere, std::size_t fin,
                                 const std::vector<Ligne_affichee>& nouvelles, std::size_t taille,
                                 std::optional<std::size_t> reprise) {
    // Must run before `taille_` changes, as the starts it converts belong to the old text: a line
    // at 60 of 100 bytes is held as 40, and reads as 65 once 5 bytes are inserted before it.
    Placer_coupure(fin);
    avant_.resize(premiere);
    avant_.insert(avant_.end(), nouvelles.begin(), nouvelles.end());
    taille_ = taille;
    if (reprise) {
        reprise_depuis_fin_ = taille - *reprise;
        a_rejoindre_ = apres_.size();
    }
}

void Table_des_lignes::Remplacer_la_fin(std::size_t premiere,
                                        const std::vector<Ligne_affichee>& nouvelles,
                                        std::size_t taille) {
    Placer_coupure(premiere);
    avant_.insert(avant_.end(), nouvelles.begin(), nouvelles.end());
    apres_.clear();
    taille_ = taille;
    reprise_depuis_fin_.reset();
    a_rejoindre_ = 0;
}

std::optional<std::size_t> Table_des_lignes::Reprise() const {
    if (!reprise_depuis_fin_) {
        return std::nullopt;
    }
    return taille_ - *reprise_depuis_fin_;
}

// The old lines that start before the next one are dropped; once one starts where it
// does, the lines are all known again.
void Table_des_lignes::Prolonger(Ligne_affichee ligne, std::size_t suivante) {
    // Leaves only the waiting lines in `apres_`, the earliest on top.
    Placer_coupure(Connues());
    avant_.push_back(ligne);
    // With waiting starts 50, 60 and 75, a next start of 60 drops 50 and rejoins at 60; a next
    // start of 62 drops 50 and 60, and 75 keeps waiting.
    while (a_rejoindre_ > 0 &&
           (suivante == std::string::npos || Debut_apres(apres_.size() - 1) < suivante)) {
        apres_.pop_back();
        --a_rejoindre_;
    }
    if (suivante == std::string::npos ||
        (a_rejoindre_ > 0 && Debut_apres(apres_.size() - 1) == suivante)) {
        reprise_depuis_fin_.reset();
        a_rejoindre_ = 0;
    } else {
        reprise_depuis_fin_ = taille_ - suivante;
    }
}

Ligne_affichee Table_des_lignes::operator[](std::size_t rang) const {
    if (rang < avant_.size()) {
        return avant_[rang];
    }
    return Retournee(apres_[apres_.size() - 1 - (rang - avant_.size())], taille_);
}

std::size_t Table_des_lignes::Ligne_de(std::size_t position) const {
    std::size_t bas = 0;
    std::size_t haut = Connues();
    // The line at `haut`, if there is one, starts after the position, so a position equal to a
    // start finds that line.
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

// Moves known lines across so that exactly `rang` of them hold their start from the text's
// start.
void Table_des_lignes::Placer_coupure(std::size_t rang) {
    // `rang` must not exceed Connues(), or waiting lines would cross as if they were known.
    while (avant_.size() > rang) {
        apres_.push_back(Retournee(avant_.back(), taille_));
        avant_.pop_back();
    }
    while (avant_.size() < rang) {
        avant_.push_back(Retournee(apres_.back(), taille_));
        apres_.pop_back();
    }
}

std::size_t Table_des_lignes::Debut_apres(std::size_t rang_apres) const {
    return taille_ - apres_[rang_apres].debut;
}

} // namespace okavire
