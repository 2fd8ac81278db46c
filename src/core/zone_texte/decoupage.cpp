#include "core/zone_texte/decoupage.h"

#include <algorithm>

namespace okavire {

namespace {
bool Est_blanc(char32_t caractere) {
    return caractere == U' ' || caractere == U'\t';
}
} // namespace

std::vector<Ligne_affichee> Decoupage::Toutes() const {
    std::vector<Ligne_affichee> lignes;
    for (std::size_t debut = 0; debut != std::string::npos;) {
        std::size_t suivante = 0;
        lignes.push_back(Ligne(debut, suivante));
        debut = suivante;
    }
    return lignes;
}

Ligne_affichee Decoupage::Ligne(std::size_t debut, std::size_t& suivante) const {
    const auto [hors_largeur, fin_de_paragraphe] = Premier_hors_largeur(debut);
    if (fin_de_paragraphe) {
        suivante = hors_largeur >= texte_.Longueur()
                       ? std::string::npos
                       : hors_largeur + texte_.Longueur_saut(hors_largeur);
        return Ligne_de(debut, hors_largeur, Debut_des_blancs(debut, hors_largeur));
    }
    if (Est_blanc(texte_[hors_largeur])) {
        // The blanks that follow the last word that fits stay on its line, even past the
        // width: the line holds only blanks from its last other character, within the width.
        const std::size_t fin = Fin_des_blancs(hors_largeur);
        suivante = Suite(fin);
        return Ligne_de(debut, fin, Debut_des_blancs(debut, hors_largeur));
    }
    const std::size_t fin = Coupure(debut, hors_largeur);
    suivante = Suite(fin);
    return Ligne_de(debut, fin, Debut_des_blancs(debut, fin));
}

Ligne_affichee Decoupage::Ligne_de(std::size_t debut, std::size_t fin, std::size_t blancs) {
    return {debut, static_cast<std::uint32_t>(fin - debut),
            static_cast<std::uint32_t>(fin - blancs)};
}

// Where the blanks that end at `position` start, no earlier than the line's start.
std::size_t Decoupage::Debut_des_blancs(std::size_t debut, std::size_t position) const {
    while (position > debut && Est_blanc(texte_[position - 1])) {
        --position;
    }
    return position;
}

Decoupage::Hors_largeur Decoupage::Premier_hors_largeur(std::size_t debut) const {
    int largeur = 0;
    for (std::size_t position = debut;; ++position) {
        if (Fin_de_paragraphe(position)) {
            return {position, true};
        }
        largeur += largeurs_(texte_[position]);
        if (largeur > largeur_) {
            return {position, false};
        }
    }
}

bool Decoupage::Fin_de_paragraphe(std::size_t position) const {
    return position >= texte_.Longueur() || texte_.Longueur_saut(position) > 0;
}

// Where a line that does not fit, and does not reach a blank there, ends: after the last
// blank that fits, else at the last character that fits, with one character at least.
std::size_t Decoupage::Coupure(std::size_t debut, std::size_t hors_largeur) const {
    for (std::size_t position = hors_largeur; position > debut; --position) {
        if (Est_blanc(texte_[position - 1])) {
            return position;
        }
    }
    return std::max(hors_largeur, debut + 1);
}

std::size_t Decoupage::Fin_des_blancs(std::size_t position) const {
    while (position < texte_.Longueur()) {
        const auto connus = std::ranges::find_if(blancs_, [position](const Blancs_connus& b) {
            return b.debut <= position && position < b.fin;
        });
        if (connus != blancs_.end()) {
            if (connus->fin_de_blancs) {
                return connus->fin;
            }
            position = connus->fin;
        } else if (Est_blanc(texte_[position])) {
            ++position;
        } else {
            return position;
        }
    }
    return position;
}

// After a line that ends at a paragraph's end, the next starts past the line break; the
// last paragraph's last line is the text's last.
std::size_t Decoupage::Suite(std::size_t fin) const {
    if (fin >= texte_.Longueur()) {
        return std::string::npos;
    }
    return fin + texte_.Longueur_saut(fin);
}

} // namespace okavire
