#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/plateforme/peripherique_mixer.h"

namespace okavire {

// Rows of the control table, and slots of the list tables.
inline constexpr std::size_t MAX_CONTROLES = 49;

// What a list call reports, without reaching the mixer, when the control's items do not
// fit the list slots.
inline constexpr Resultat_mixer resultat_liste_trop_longue = 0xFFFF;

// Whether a list control's items fit the list slots; a longer list is left alone.
inline bool Liste_tient(const Info_controle& liste) {
    return liste.elements <= MAX_CONTROLES;
}

// The buffers of the mixer calls. They exist only during one set-up or restore run.
struct Structures_appel {
    Info_ligne ligne;
    std::array<Info_controle, MAX_CONTROLES> controles{};
    std::array<std::uint32_t, 2> valeurs_volume{};
    // The list slots: list texts, and the list values as the first word of each slot.
    std::array<Texte_element, MAX_CONTROLES> emplacements{};
    std::uint32_t booleen = 0;
};

// A volume-like control as the card had it before the first set-up.
struct Reglage_sauve {
    std::uint8_t a_sauver = 1;
    std::uint8_t present = 0;
    std::uint32_t identifiant = 0;
    std::uint32_t canaux = 0;
    std::uint32_t valeur_1 = 0;
    std::uint32_t valeur_2 = 0;
};

// An input's mute, with the line to find it on again.
struct Muet_sauve {
    std::uint8_t a_sauver = 1;
    std::uint8_t present = 0;
    std::uint32_t id_ligne = 0;
    std::uint32_t nombre_controles = 0;
    std::uint8_t valeur = 0;
};

// A mute's on/off value alone.
struct Octet_sauve {
    std::uint8_t a_sauver = 1;
    std::uint8_t valeur = 0;
};

// The on/off values of the items of a list control.
struct Elements_sauves {
    std::uint8_t a_sauver = 1;
    std::array<std::uint8_t, MAX_CONTROLES> valeurs{};
};

} // namespace okavire
