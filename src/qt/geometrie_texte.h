#pragma once

#include <QPoint>
#include <QRect>
#include <cstddef>
#include <vector>

#include "core/plateforme/vue_texte.h"
#include "core/zone_texte/zone_texte.h"

namespace okavire::qt {

// Where the text area model's characters sit in its view, in pixels from the view's
// top-left corner: the displayed lines from the first visible one, each a line's height
// below the last, and each character as wide as the measure says.
class Geometrie_texte {
  public:
    Geometrie_texte(const Zone_texte& zone, const Mesure_texte& mesure);

    // Every line the caret can be on: the displayed lines, and the empty line after a
    // final line break or of an empty text.
    std::size_t Ligne_de(std::size_t position) const;
    int Haut_de_ligne(std::size_t ligne) const;
    int X_de(std::size_t position) const;
    // The cell of the character at the position; a caret's width past a line's end.
    QRect Rectangle(std::size_t position) const;
    // The character boundary nearest to a point.
    std::size_t Position_au_point(QPoint point) const;

  private:
    int Largeur_caractere(std::size_t position) const;

    const Zone_texte& zone_;
    const Mesure_texte& mesure_;
};

} // namespace okavire::qt
