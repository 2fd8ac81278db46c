#pragma once

#include <cstdint>
#include <string>

#include "core/haut_parleur/fonctions_haut_parleur.h"
#include "core/parole/annonceur.h"
#include "core/zone_texte/zone_texte.h"

namespace okavire {

// F12: the text's length, the caret's line and its place in the line, each spoken as its
// caption's clip then its digits, half a second apart.
class Proprietes {
  public:
    Proprietes(const Zone_texte& zone_texte, Annonceur& annonceur,
               Fonctions_haut_parleur& haut_parleur)
        : zone_texte_(zone_texte), annonceur_(annonceur), haut_parleur_(haut_parleur) {}

    // Each number is measured afresh from the text and the caret as the key is handled:
    // nothing of it is kept from one F12 to the next.
    void Dire_proprietes();

  private:
    void Dire_nombre(std::int32_t nombre);

    const Zone_texte& zone_texte_;
    Annonceur& annonceur_;
    Fonctions_haut_parleur& haut_parleur_;
};

} // namespace okavire
