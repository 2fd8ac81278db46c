// The lines of the text area: the text word-wrapped at the area's width, and the pixel
// positions within them.
#include "core/zone_texte/zone_texte.h"

#include <algorithm>

#include "core/zone_texte/decoupage.h"

namespace okavire {

std::vector<Ligne_affichee> Zone_texte::Lignes_affichees() const {
    std::vector<Ligne_affichee> lignes;
    lignes.reserve(lignes_.Nombre());
    for (std::size_t rang = 0; rang < lignes_.Nombre(); ++rang) {
        lignes.push_back(lignes_[rang]);
    }
    if (lignes.back().longueur == 0 && lignes.back().debut == texte_.Longueur()) {
        lignes.pop_back();
    }
    return lignes;
}

void Zone_texte::Mesurer_octets() {
    if (octets_mesures_) {
        return;
    }
    for (int octet = 0; octet < 256; ++octet) {
        const char caractere = static_cast<char>(octet);
        largeurs_octets_[octet] = mesure_.Largeur(std::string_view(&caractere, 1));
    }
    octets_mesures_ = true;
}

void Zone_texte::Recouper() {
    Mesurer_octets();
    lignes_.Tout_remplacer(
        Decoupage(texte_, largeurs_octets_, largeur_).Lignes(0, texte_.Longueur()),
        texte_.Longueur());
}

// After `retires` bytes at `debut` gave way to `inseres` bytes: re-wraps the paragraphs
// from the one holding the edit's start to the one holding its end. The line breaks before
// and after them are bytes the edit left alone, so no other paragraph's lines change; only
// the line breaks of the edited bytes and of their two neighbours can have appeared or gone.
void Zone_texte::Recouper_autour(std::size_t debut, std::size_t retires, std::size_t inseres) {
    Mesurer_octets();
    const std::size_t saut_avant = texte_.Saut_avant(debut);
    const std::size_t premier = saut_avant == std::string::npos ? 0 : saut_avant + 2;
    const std::size_t saut_apres = texte_.Saut_apres(debut + inseres);
    const std::size_t fin = saut_apres == std::string::npos ? texte_.Longueur() : saut_apres;
    // The same place in the text before the edit: a line break's start, or the text's end.
    const std::size_t ancienne_fin = fin - inseres + retires;
    lignes_.Remplacer(lignes_.Ligne_de(premier), lignes_.Ligne_de(ancienne_fin + 1) + 1,
                      Decoupage(texte_, largeurs_octets_, largeur_).Lignes(premier, fin),
                      texte_.Longueur());
}

int Zone_texte::Largeur(std::size_t debut, std::size_t fin) const {
    int largeur = 0;
    for (std::size_t position = debut; position < fin; ++position) {
        largeur += largeurs_octets_[static_cast<unsigned char>(texte_[position])];
    }
    return largeur;
}

// The last caret position on the line: before its last character when the line wraps,
// since the position after it is the next line's start.
std::size_t Zone_texte::Derniere_position(std::size_t ligne) const {
    const Ligne_affichee courante = lignes_[ligne];
    const std::size_t fin = courante.debut + courante.longueur;
    const bool coupee = ligne + 1 < lignes_.Nombre() && lignes_[ligne + 1].debut == fin;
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
