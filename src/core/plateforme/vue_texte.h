#pragma once

#include <string_view>

namespace okavire {

// How the text area's view measures text, so that the model wraps its lines as they are
// displayed. Widths and heights are in pixels.
class Mesure_texte {
  public:
    virtual ~Mesure_texte() = default;
    // Width of a run of characters drawn in the text area's font.
    virtual int Largeur(std::u32string_view caracteres) const = 0;
    virtual int Hauteur_ligne() const = 0;
};

// The widget that shows the text area model.
class Vue_texte {
  public:
    virtual ~Vue_texte() = default;
    // Repaints the text area at once.
    virtual void Rafraichir() = 0;
    // Gives the keyboard focus to the text area.
    virtual void Prendre_focus() = 0;
};

} // namespace okavire
