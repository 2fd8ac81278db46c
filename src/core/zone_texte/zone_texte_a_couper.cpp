// The lines an edit left to be cut: each reading cuts the lines it reaches, and no more,
// so that a key in a long word costs the lines in view, not the word's.
#include <algorithm>
#include <string>

#include "core/zone_texte/decoupage.h"
#include "core/zone_texte/zone_texte.h"

namespace okavire {

void Zone_texte::Couper_une_ligne() const {
    std::size_t suivante = 0;
    const Ligne_affichee ligne =
        Decoupage(texte_, largeurs_, largeur_).Ligne(*lignes_.Reprise(), suivante);
    lignes_.Prolonger(ligne, suivante);
}

void Zone_texte::Couper_jusqu_au_rang(std::size_t rang) const {
    while (lignes_.Reprise() && lignes_.Connues() <= rang) {
        Couper_une_ligne();
    }
}

// Until the line that holds the position is known: the next line starts after it.
void Zone_texte::Couper_jusqu_a_position(std::size_t position) const {
    while (lignes_.Reprise() && *lignes_.Reprise() <= position) {
        Couper_une_ligne();
    }
}

std::size_t Zone_texte::Nombre_lignes() const {
    return Nombre_lignes_jusqu_a(std::string::npos);
}

std::size_t Zone_texte::Nombre_lignes_jusqu_a(std::size_t plafond) const {
    if (plafond == 0) {
        return 0;
    }
    Couper_jusqu_au_rang(plafond - 1);
    return std::min(lignes_.Connues(), plafond);
}

Ligne_affichee Zone_texte::Ligne(std::size_t rang) const {
    Couper_jusqu_au_rang(rang);
    return lignes_[rang];
}

std::size_t Zone_texte::Ligne_de(std::size_t position) const {
    Couper_jusqu_a_position(position);
    return lignes_.Ligne_de(position);
}

} // namespace okavire
