// The keys and clicks that move the caret, and the Delete key.
#include "core/zone_texte/zone_texte.h"

#include <algorithm>

namespace okavire {

namespace {
bool Est_verticale(std::uint16_t touche_virtuelle) {
    return touche_virtuelle == touche::haut || touche_virtuelle == touche::bas ||
           touche_virtuelle == touche::page_haut || touche_virtuelle == touche::page_bas;
}
} // namespace

void Zone_texte::Recevoir_touche(std::uint16_t touche_virtuelle, Modificateurs modificateurs) {
    if (!Est_verticale(touche_virtuelle)) {
        x_voulu_.reset();
    }
    if (touche_virtuelle == touche::suppr) {
        Effacer_avant();
        return;
    }
    if (const auto cible = Cible(touche_virtuelle, modificateurs)) {
        Deplacer(*cible, modificateurs.shift);
    }
}

void Zone_texte::Cliquer(int x, int y) {
    x_voulu_.reset();
    const int hauteur_ligne = mesure_.Hauteur_ligne();
    const std::size_t lignes_plus_bas =
        hauteur_ligne > 0 ? static_cast<std::size_t>(std::max(0, y) / hauteur_ligne) : 0;
    const std::size_t voulue = premiere_visible_ + lignes_plus_bas;
    const std::size_t ligne = std::min(voulue, Nombre_lignes_jusqu_a(voulue + 1) - 1);
    Deplacer(Position_a_x(ligne, x), false);
}

std::optional<std::size_t> Zone_texte::Cible(std::uint16_t touche_virtuelle,
                                             Modificateurs modificateurs) {
    const long page = static_cast<long>(Lignes_par_page());
    switch (touche_virtuelle) {
    case touche::gauche:
        return Cible_horizontale(false, modificateurs);
    case touche::droite:
        return Cible_horizontale(true, modificateurs);
    case touche::debut:
        return modificateurs.ctrl ? 0 : Ligne(Ligne_de(curseur_)).debut;
    case touche::fin:
        return modificateurs.ctrl ? texte_.Longueur() : Derniere_position(Ligne_de(curseur_));
    case touche::haut:
        return Cible_verticale(-1);
    case touche::bas:
        return Cible_verticale(1);
    case touche::page_haut:
        return Cible_verticale(-page);
    case touche::page_bas:
        return Cible_verticale(page);
    default:
        return std::nullopt;
    }
}

// Without Shift, Left or Right with a selection goes to the selection's start or end.
std::size_t Zone_texte::Cible_horizontale(bool vers_la_droite, Modificateurs modificateurs) const {
    if (modificateurs.ctrl) {
        return vers_la_droite ? Mot_suivant(curseur_) : Mot_precedent(curseur_);
    }
    if (!modificateurs.shift && ancre_ != curseur_) {
        return vers_la_droite ? Fin_selection() : Debut_selection();
    }
    return vers_la_droite ? Suivant(curseur_) : Precedent(curseur_);
}

// So many displayed lines up or down, aiming at the pixel position the caret had when the
// run of vertical moves began. Past the first or last line, the caret stays on its line.
std::size_t Zone_texte::Cible_verticale(long decalage) {
    const std::size_t ligne = Ligne_de(curseur_);
    if (!x_voulu_) {
        x_voulu_ = Largeur(Ligne(ligne).debut, curseur_);
    }
    const long voulue = std::max(0L, static_cast<long>(ligne) + decalage);
    const long derniere =
        static_cast<long>(Nombre_lignes_jusqu_a(static_cast<std::size_t>(voulue) + 1)) - 1;
    const long cible = std::min(voulue, derniere);
    if (static_cast<std::size_t>(cible) == ligne) {
        return curseur_;
    }
    return Position_a_x(static_cast<std::size_t>(cible), *x_voulu_);
}

void Zone_texte::Deplacer(std::size_t position, bool etendre) {
    curseur_ = Normaliser(position);
    if (!etendre) {
        ancre_ = curseur_;
    }
    Suivre_curseur();
}

} // namespace okavire
