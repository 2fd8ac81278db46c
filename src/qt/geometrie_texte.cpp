#include "qt/geometrie_texte.h"

#include <algorithm>
#include <string_view>

namespace okavire::qt {

Geometrie_texte::Geometrie_texte(const Zone_texte& zone, const Mesure_texte& mesure)
    : zone_(zone), mesure_(mesure), lignes_(zone.Lignes_affichees()) {
    const std::string& texte = zone.Texte();
    if (lignes_.empty() || texte.ends_with("\r\n")) {
        lignes_.push_back({texte.size(), 0});
    }
}

// A position where a line wraps belongs to the next line.
std::size_t Geometrie_texte::Ligne_de(std::size_t position) const {
    const auto suivante = std::upper_bound(
        lignes_.begin(), lignes_.end(), position,
        [](std::size_t p, const Ligne_affichee& ligne) { return p < ligne.debut; });
    return suivante == lignes_.begin() ? 0
                                       : static_cast<std::size_t>(suivante - lignes_.begin()) - 1;
}

int Geometrie_texte::Haut_de_ligne(std::size_t ligne) const {
    const auto ecart = static_cast<long>(ligne) - static_cast<long>(zone_.Premiere_ligne_visible());
    return static_cast<int>(ecart * mesure_.Hauteur_ligne());
}

int Geometrie_texte::X_de(std::size_t position) const {
    const Ligne_affichee& ligne = lignes_[Ligne_de(position)];
    const std::string_view texte = zone_.Texte();
    const std::size_t fin = std::min(position, ligne.debut + ligne.longueur);
    return fin > ligne.debut ? mesure_.Largeur(texte.substr(ligne.debut, fin - ligne.debut)) : 0;
}

QRect Geometrie_texte::Rectangle(std::size_t position) const {
    const std::size_t ligne = Ligne_de(position);
    const Ligne_affichee& courante = lignes_[ligne];
    const bool dans_la_ligne = position < courante.debut + courante.longueur;
    const int largeur =
        dans_la_ligne ? mesure_.Largeur(std::string_view(zone_.Texte()).substr(position, 1)) : 1;
    return {X_de(position), Haut_de_ligne(ligne), largeur, mesure_.Hauteur_ligne()};
}

std::size_t Geometrie_texte::Position_au_point(QPoint point) const {
    const int hauteur = std::max(1, mesure_.Hauteur_ligne());
    const long rang =
        static_cast<long>(zone_.Premiere_ligne_visible()) + std::max(0, point.y()) / hauteur;
    const auto ligne =
        static_cast<std::size_t>(std::clamp(rang, 0L, static_cast<long>(lignes_.size()) - 1));
    const Ligne_affichee& courante = lignes_[ligne];
    const std::string_view texte = zone_.Texte();
    int gauche = 0;
    for (std::size_t position = courante.debut; position < courante.debut + courante.longueur;
         ++position) {
        const int largeur = mesure_.Largeur(texte.substr(position, 1));
        if (2 * point.x() < 2 * gauche + largeur) {
            return position;
        }
        gauche += largeur;
    }
    return courante.debut + courante.longueur;
}

} // namespace okavire::qt
