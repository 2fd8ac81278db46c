#pragma once

#include <array>
#include <vector>

#include "core/zone_texte/table_lignes.h"
#include "core/zone_texte/texte_a_trou.h"

namespace okavire {

// Word-wraps a text at a width in pixels, each byte as wide as the table says.
class Decoupage {
  public:
    Decoupage(const Texte_a_trou& texte, const std::array<int, 256>& largeurs, int largeur)
        : texte_(texte), largeurs_(largeurs), largeur_(largeur) {}

    // The lines of the paragraphs from `debut` (a paragraph's start) to `fin` (a line
    // break's start or the text's end), one line per paragraph at least: an empty
    // paragraph, the one after a final line break included, is one empty line.
    std::vector<Ligne_affichee> Lignes(std::size_t debut, std::size_t fin) const;

  private:
    void Couper_paragraphe(std::size_t debut, std::size_t fin,
                           std::vector<Ligne_affichee>& lignes) const;
    std::size_t Coupure(std::size_t debut, std::size_t fin) const;
    std::size_t Premier_hors_largeur(std::size_t debut, std::size_t fin) const;

    const Texte_a_trou& texte_;
    const std::array<int, 256>& largeurs_;
    int largeur_;
};

} // namespace okavire
