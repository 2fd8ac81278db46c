#pragma once

#include <cstdint>

#include "core/zone_texte/zone_texte.h"

namespace okavire {

// What the window's text area hands the editor: each key as it comes, first to the
// editor's handlers, then to the text area model when the handler leaves it.
class Recepteur_touches {
  public:
    virtual ~Recepteur_touches() = default;
    virtual void Touche_enfoncee(std::uint16_t touche_virtuelle, Modificateurs modificateurs) = 0;
    virtual void Caractere_recu(std::uint8_t caractere) = 0;
    virtual void Touche_relachee(std::uint16_t touche_virtuelle) = 0;
};

} // namespace okavire
