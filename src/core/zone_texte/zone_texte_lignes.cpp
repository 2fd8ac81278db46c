// The lines of the text area: the text word-wrapped at the area's width, and the pixel
// positions within them.
#include "core/zone_texte/zone_texte.h"

#include <algorithm>

namespace okavire {

namespace {

bool Est_blanc(char octet) {
    return octet == ' ' || octet == '\t';
}

class Decoupage {
  public:
    Decoupage(std::string_view texte, const std::array<int, 256>& largeurs, int largeur)
        : texte_(texte), largeurs_(largeurs), largeur_(largeur) {}

    // One line per paragraph at least: an empty paragraph, the one after a final line
    // break included, is one empty line.
    std::vector<Ligne_affichee> Lignes() const {
        std::vector<Ligne_affichee> lignes;
        std::size_t debut = 0;
        while (true) {
            const std::size_t fin = texte_.find("\r\n", debut);
            if (fin == std::string_view::npos) {
                Couper_paragraphe(debut, texte_.size(), lignes);
                return lignes;
            }
            Couper_paragraphe(debut, fin, lignes);
            debut = fin + 2;
        }
    }

  private:
    void Couper_paragraphe(std::size_t debut, std::size_t fin,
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

    // Where the line that starts at `debut` ends: after the last blank that fits (the
    // blanks that follow a word stay on its line, even past the width), else at the last
    // character that fits, with one character at least.
    std::size_t Coupure(std::size_t debut, std::size_t fin) const {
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

    std::size_t Premier_hors_largeur(std::size_t debut, std::size_t fin) const {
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

    std::string_view texte_;
    const std::array<int, 256>& largeurs_;
    int largeur_;
};

} // namespace

std::vector<Ligne_affichee> Zone_texte::Lignes_affichees() const {
    std::vector<Ligne_affichee> lignes = lignes_;
    if (lignes.back().longueur == 0 && lignes.back().debut == texte_.size()) {
        lignes.pop_back();
    }
    return lignes;
}

void Zone_texte::Recouper() {
    if (!octets_mesures_) {
        for (int octet = 0; octet < 256; ++octet) {
            const char caractere = static_cast<char>(octet);
            largeurs_octets_[octet] = mesure_.Largeur(std::string_view(&caractere, 1));
        }
        octets_mesures_ = true;
    }
    lignes_ = Decoupage(texte_, largeurs_octets_, largeur_).Lignes();
}

int Zone_texte::Largeur(std::size_t debut, std::size_t fin) const {
    int largeur = 0;
    for (std::size_t position = debut; position < fin; ++position) {
        largeur += largeurs_octets_[static_cast<unsigned char>(texte_[position])];
    }
    return largeur;
}

// A position where a line wraps belongs to the next line: the caret shows at its start.
std::size_t Zone_texte::Ligne_de(std::size_t position) const {
    const auto suivante = std::upper_bound(
        lignes_.begin(), lignes_.end(), position,
        [](std::size_t p, const Ligne_affichee& ligne) { return p < ligne.debut; });
    return static_cast<std::size_t>(suivante - lignes_.begin()) - 1;
}

// The last caret position on the line: before its last character when the line wraps,
// since the position after it is the next line's start.
std::size_t Zone_texte::Derniere_position(std::size_t ligne) const {
    const Ligne_affichee& courante = lignes_[ligne];
    const std::size_t fin = courante.debut + courante.longueur;
    const bool coupee = ligne + 1 < lignes_.size() && lignes_[ligne + 1].debut == fin;
    return coupee ? fin - 1 : fin;
}

// The character boundary of the line nearest to the pixel position x.
std::size_t Zone_texte::Position_a_x(std::size_t ligne, int x) const {
    const std::size_t derniere = Derniere_position(ligne);
    int gauche = 0;
    for (std::size_t position = lignes_[ligne].debut; position < derniere; ++position) {
        const int largeur = largeurs_octets_[static_cast<unsigned char>(texte_[position])];
        if (2LL * x < 2LL * gauche + largeur) {
            return position;
        }
        gauche += largeur;
    }
    return derniere;
}

std::size_t Zone_texte::Lignes_par_page() const {
    const int hauteur_ligne = mesure_.Hauteur_ligne();
    if (hauteur_ligne <= 0) {
        return 1;
    }
    return static_cast<std::size_t>(std::max(1, hauteur_ / hauteur_ligne));
}

// Scrolls as little as needed for the caret's line to be in view.
void Zone_texte::Suivre_curseur() {
    const std::size_t ligne = Ligne_de(curseur_);
    const std::size_t par_page = Lignes_par_page();
    if (ligne < premiere_visible_) {
        premiere_visible_ = ligne;
    } else if (ligne >= premiere_visible_ + par_page) {
        premiere_visible_ = ligne + 1 - par_page;
    }
}

} // namespace okavire
