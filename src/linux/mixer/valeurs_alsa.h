#pragma once

#include <cstdint>
#include <span>

#include "core/plateforme/peripherique_mixer.h"
#include "linux/mixer/carte_alsa.h"

namespace okavire::systeme {

// Result codes of the ALSA mixer; each keeps non-zero low 16 bits.
namespace resultat_alsa {
inline constexpr Resultat_mixer introuvable = 1024; // no such line or control on the card
inline constexpr Resultat_mixer invalide = 1025;    // channels, items or buffer do not fit
inline constexpr Resultat_mixer echec = 1026;       // the card refused the call
} // namespace resultat_alsa

// The values of a control, exchanged as the editor's mixer interface describes them: a
// volume as its raw value, a mute as 1 when the switch is off, a list item as 1 when its
// capture switch is on.
Resultat_mixer Lire_valeurs_alsa(const Controle_alsa& controle, std::uint32_t canaux,
                                 std::uint32_t elements, std::span<std::uint32_t> valeurs);
Resultat_mixer Ecrire_valeurs_alsa(const Controle_alsa& controle, std::uint32_t canaux,
                                   std::uint32_t elements, std::span<const std::uint32_t> valeurs);
Resultat_mixer Lire_textes_alsa(const Controle_alsa& controle, std::uint32_t canaux,
                                std::uint32_t elements, std::span<Texte_element> textes);

} // namespace okavire::systeme
