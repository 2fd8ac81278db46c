#pragma once

#include <string>
#include <vector>

#include "core/zone_texte/largeurs_caracteres.h"
#include "core/zone_texte/table_lignes.h"
#include "core/zone_texte/texte_a_trou.h"

namespace okavire {

// A stretch of the text known to hold blanks only, from `debut` to before `fin`; when
// `fin_de_blancs`, the run of blanks ends at `fin`. An edit learns these from the lines it
// re-wraps, so that a line of many blanks is not read again whole at every key.
struct Blancs_connus {
    std::size_t debut = 0;
    std::size_t fin = 0;
    bool fin_de_blancs = false;
};

// Word-wraps a text at a width in pixels, each character as wide as its measure says, one line at
// a time: a line's start is enough to find the line and the next one's start, so that an
// edit re-wraps from a line near it and stops once the lines fall back into step.
class Decoupage {
  public:
    Decoupage(const Texte_a_trou& texte, const Largeurs_caracteres& largeurs, int largeur,
              std::vector<Blancs_connus> blancs = {})
        : texte_(texte), largeurs_(largeurs), largeur_(largeur), blancs_(std::move(blancs)) {}

    // Every line of the text, one per paragraph at least: an empty paragraph, the one after
    // a final line break included, is one empty line.
    std::vector<Ligne_affichee> Toutes() const;
    // The line that starts at `debut`, a line's start; `suivante` becomes the next line's
    // start, or npos after the last line.
    Ligne_affichee Ligne(std::size_t debut, std::size_t& suivante) const;

  private:
    bool Fin_de_paragraphe(std::size_t position) const;
    // The first position from a line's start that no longer fits in the width, or the end
    // of its paragraph when the rest fits.
    struct Hors_largeur {
        std::size_t position;
        bool fin_de_paragraphe;
    };
    Hors_largeur Premier_hors_largeur(std::size_t debut) const;
    std::size_t Debut_des_blancs(std::size_t debut, std::size_t position) const;
    // The line from `debut` to `fin`, its last blanks from `blancs`.
    static Ligne_affichee Ligne_de(std::size_t debut, std::size_t fin, std::size_t blancs);
    std::size_t Coupure(std::size_t debut, std::size_t hors_largeur) const;
    std::size_t Fin_des_blancs(std::size_t position) const;
    std::size_t Suite(std::size_t fin) const;

    const Texte_a_trou& texte_;
    const Largeurs_caracteres& largeurs_;
    int largeur_;
    std::vector<Blancs_connus> blancs_;
};

} // namespace okavire
