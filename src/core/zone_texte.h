#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/plateforme/vue_texte.h"

namespace okavire {

// Modifier keys held with a key-down.
struct Modificateurs {
    bool shift = false;
    bool ctrl = false;
};

// Virtual-key codes of the keys that the text area acts on.
namespace touche {
inline constexpr std::uint16_t page_haut = 33;
inline constexpr std::uint16_t page_bas = 34;
inline constexpr std::uint16_t fin = 35;
inline constexpr std::uint16_t debut = 36;
inline constexpr std::uint16_t gauche = 37;
inline constexpr std::uint16_t haut = 38;
inline constexpr std::uint16_t droite = 39;
inline constexpr std::uint16_t bas = 40;
inline constexpr std::uint16_t suppr = 46;
} // namespace touche

// One line as the text area displays it: a run of the text's bytes, without the line
// break (13, 10) that may end it.
struct Ligne_affichee {
    std::size_t debut = 0;
    std::size_t longueur = 0;
};

// The multi-line text area: a text of code page 1252 bytes in which a line break is the
// two bytes 13, 10 (a lone 13 or 10 is an ordinary character), a caret and a selection,
// the editing that the keys it receives ask for, and the lines word-wrapped at its width.
class Zone_texte {
  public:
    // The area's size in pixels; the view's measure wraps and pages the lines.
    Zone_texte(const Mesure_texte& mesure, int largeur, int hauteur);

    const std::string& Texte() const { return texte_; }
    // Replaces the whole text; the caret goes to the start, the selection is cleared.
    void Remplacer_texte(std::string texte);
    std::size_t Longueur() const { return texte_.size(); }

    // The caret: the number of bytes before it.
    std::size_t SelStart() const;
    // Places the caret and clears the selection (the position is clamped to the text).
    void Placer_curseur(std::size_t position);
    // Selects from the anchor to the caret (either order).
    void Selectionner(std::size_t ancre, std::size_t curseur);
    std::size_t Debut_selection() const;
    std::size_t Fin_selection() const;

    // A character that the text area receives: inserted at the caret in place of the
    // selection; 13 inserts a line break; 8 deletes the selection or the character before
    // the caret (a line break as one unit); 27 and 0 insert nothing.
    void Recevoir_caractere(std::uint8_t caractere);
    // A key-down that the text area acts on: the movement keys (Shift extends the
    // selection, Ctrl moves by words, Ctrl with Home or End to the text's ends) and Delete.
    // Every other key is ignored.
    void Recevoir_touche(std::uint16_t touche_virtuelle, Modificateurs modificateurs);
    // A click at a point of the view (pixels from its top-left corner): places the caret.
    void Cliquer(int x, int y);

    // The displayed lines, word-wrapped at the area's width. A last empty line (an empty
    // text, or a text ending with a line break) is not counted.
    std::vector<Ligne_affichee> Lignes_affichees() const;
    // The first displayed line in view; the view scrolls so that the caret stays visible.
    std::size_t Premiere_ligne_visible() const { return premiere_visible_; }

    // A length limit in bytes, none by default: an insertion that would pass it is refused
    // and the text is unchanged.
    void Definir_limite(std::optional<std::size_t> limite) { limite_ = limite; }

  private:
    const Mesure_texte& mesure_;
    int largeur_;
    int hauteur_;
    std::string texte_;
    std::size_t ancre_ = 0;
    std::size_t curseur_ = 0;
    std::size_t premiere_visible_ = 0;
    std::optional<std::size_t> limite_;
};

} // namespace okavire
