/*
 * Converts model positions to pixel rectangles and points back to positions, taking the lines from
 * the zone and the character sizes from the measure. The top of the first visible line is y = 0,
 * so results depend on the current scrolling.
 */
#include "qt/geometrie_texte.h"

#include <algorithm>
#include <string_view>

namespace okavire::qt {

// The lines and characters are read from the model one at a time: nothing is copied, so a paint
// costs the lines in view, whatever the text's length.
Geometrie_texte::Geometrie_texte(const Zone_texte& zone, const Mesure_texte& mesure)
    : zone_(zone), mesure_(mesure) {}

std::size_t Geometrie_texte::Ligne_de(std::size_t position) const {
    return zone_.Ligne_de(position);
}

int Geometrie_texte::Haut_de_ligne(std::size_t ligne) const {
    const auto ecart = static_cast<long>(ligne) - static_cast<long>(zone_.Premiere_ligne_visible());
    return static_cast<int>(ecart * mesure_.Hauteur_ligne());
}

int Geometrie_texte::X_de(std::size_t position) const {
    const Ligne_affichee ligne = zone_.Ligne(Ligne_de(position));
    // A position past the line's characters gets the x of the line's end.
    const std::size_t fin = std::min(position, ligne.debut + ligne.longueur);
    int x = 0;
    for (std::size_t p = ligne.debut; p < fin; ++p) {
        x += Largeur_caractere(p);
    }
    return x;
}

QRect Geometrie_texte::Rectangle(std::size_t position) const {
    const std::size_t ligne = Ligne_de(position);
    const Ligne_affichee courante = zone_.Ligne(ligne);
    const bool dans_la_ligne = position < courante.debut + courante.longueur;
    // At the end of a line there is no character to measure; one pixel keeps the rectangle from
    // being empty.
    const int largeur = dans_la_ligne ? Largeur_caractere(position) : 1;
    return {X_de(position), Haut_de_ligne(ligne), largeur, mesure_.Hauteur_ligne()};
}

std::size_t Geometrie_texte::Position_au_point(QPoint point) const {
    // At least 1, as it divides below.
    const int hauteur = std::max(1, mesure_.Hauteur_ligne());
    const std::size_t rang =
        zone_.Premiere_ligne_visible() + static_cast<std::size_t>(std::max(0, point.y()) / hauteur);
    // A point below the text falls on the last line. This relies on the count being at least 1.
    const std::size_t ligne = std::min(rang, zone_.Nombre_lignes_jusqu_a(rang + 1) - 1);
    const Ligne_affichee courante = zone_.Ligne(ligne);
    int gauche = 0;
    for (std::size_t position = courante.debut; position < courante.debut + courante.longueur;
         ++position) {
        const int largeur = Largeur_caractere(position);
        // Compares with the character's middle, doubled to stay in integers: from 10 with width 7,
        // x 13 gives this position (26 < 27) and x 14 goes on to the next.
        if (2 * point.x() < 2 * gauche + largeur) {
            return position;
        }
        gauche += largeur;
    }
    return courante.debut + courante.longueur;
}

int Geometrie_texte::Largeur_caractere(std::size_t position) const {
    const char32_t caractere = zone_.Caractere(position);
    return mesure_.Largeur(std::u32string_view(&caractere, 1));
}

} // namespace okavire::qt
