/*
 * Computes the factor and origin that fit the layout into a window, then maps places and lengths
 * with them.
 */
#include "qt/echelle.h"

#include <algorithm>
#include <cmath>

namespace okavire::qt {

Echelle Echelle::Pour(QSize fenetre, QSize disposition) {
    const double facteur = std::min(static_cast<double>(fenetre.width()) / disposition.width(),
                                    static_cast<double>(fenetre.height()) / disposition.height());
    // A window with a zero side gives 0 and falls back to the identity; the negated test catches
    // NaN too.
    if (!(facteur > 0)) {
        return {};
    }
    const QSize occupe(static_cast<int>(std::lround(disposition.width() * facteur)),
                       static_cast<int>(std::lround(disposition.height() * facteur)));
    return {facteur, QPoint((fenetre.width() - occupe.width()) / 2,
                            (fenetre.height() - occupe.height()) / 2)};
}

QRect Echelle::Placer(QRect place) const {
    const int gauche = Bord(place.x());
    const int haut = Bord(place.y());
    // The size is the difference of rounded edges: at 1.5, x 1 and width 1 give edges 2 and 3, so
    // width 1, and a neighbour at 2 starts at 3.
    return {origine_.x() + gauche, origine_.y() + haut, Bord(place.x() + place.width()) - gauche,
            Bord(place.y() + place.height()) - haut};
}

int Echelle::Longueur(int longueur) const {
    return Bord(longueur);
}

int Echelle::Bord(int position) const {
    return static_cast<int>(std::lround(position * facteur_));
}

} // namespace okavire::qt
