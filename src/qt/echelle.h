#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace okavire::qt {

// The layout drawn at the window's size, as a platform shows a program made for a smaller
// screen: every place, size and font of the layout times one factor, the largest at which
// the whole layout fits the window with its proportions kept, and the layout centred in the
// window, whose background fills the rest.
class Echelle {
  public:
    // The identity: the layout at its own size, at the window's top left.
    Echelle() = default;
    // The scale that fits the layout into a window of that size.
    static Echelle Pour(QSize fenetre, QSize disposition);

    double Facteur() const { return facteur_; }
    // A place of the layout, in the window. Each edge is scaled and rounded on its own, so
    // that controls that touch in the layout touch once scaled.
    QRect Placer(QRect place) const;
    // A length of the layout, in the window's pixels, rounded.
    int Longueur(int longueur) const;

  private:
    Echelle(double facteur, QPoint origine) : facteur_(facteur), origine_(origine) {}
    int Bord(int position) const;

    double facteur_ = 1;
    QPoint origine_;
};

} // namespace okavire::qt
