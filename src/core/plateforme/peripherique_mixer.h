#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace okavire {

// Result codes of the mixer: 0 is success, anything else names the failure. The editor
// keeps the low 16 bits of a result, so a failure code never has those bits all zero.
using Resultat_mixer = std::uint32_t;

// What a line of the mixer carries. Destinations are where the card's signal goes (the
// speakers, the recording); sources feed a destination.
namespace composant {
inline constexpr std::uint32_t destination_haut_parleurs = 4;
inline constexpr std::uint32_t destination_enregistrement = 7;
inline constexpr std::uint32_t source_ligne = 0x1002;
inline constexpr std::uint32_t source_microphone = 0x1003;
inline constexpr std::uint32_t source_wave = 0x1008;
inline constexpr std::uint32_t source_auxiliaire = 0x1009;
} // namespace composant

// The kinds of control a line may have.
namespace type_controle {
inline constexpr std::uint32_t volume = 0x50030001;
inline constexpr std::uint32_t basses = 0x50030002;
inline constexpr std::uint32_t aigus = 0x50030003;
inline constexpr std::uint32_t muet = 0x20010002;
inline constexpr std::uint32_t liste_mixage = 0x71010001; // a list whose items are on together
inline constexpr std::uint32_t liste_choix = 0x70010001;  // a list with one item on at a time
inline constexpr std::uint32_t nombre_non_signe = 0x30030000;
} // namespace type_controle

// One line of the mixer.
struct Info_ligne {
    std::uint32_t id_ligne = 0;
    std::uint32_t destination = 0; // index of the destination, or of the one a source feeds
    std::uint32_t type_composant = 0;
    std::string nom_court{};
    std::uint32_t canaux = 0;
    std::uint32_t controles = 0;  // number of controls of the line
    std::uint32_t connexions = 0; // number of sources of a destination
};

// One control of a line.
struct Info_controle {
    std::uint32_t identifiant = 0;
    std::uint32_t type = 0;
    bool uniforme = false;      // one value drives every channel of the line
    std::uint32_t elements = 0; // items of a list control, 0 for any other control
    std::uint32_t minimum = 0;
    std::uint32_t maximum = 0;
};

// The text of one item of a list control.
struct Texte_element {
    std::uint32_t param1 = 0; // the identifier of the line the item stands for
    std::uint32_t param2 = 0;
    std::string nom{};
};

// The sound card's mixer (its first mixer device). Every call returns its result code.
//
// The value calls exchange `canaux` channels: one value per channel, or for a list control
// (`elements` > 0) one value per item per channel, the items of the first channel first;
// `valeurs` holds exactly canaux × max(elements, 1) values. One channel sent to a control
// of several channels drives all of them at once, as for a uniform control. A volume-like
// value is a raw value within the control's bounds; a mute and a list item are 0 (off) or
// not 0 (on). The list texts come in the same order, canaux × elements of them.
class Peripherique_mixer {
  public:
    virtual ~Peripherique_mixer() = default;

    virtual std::uint32_t Nombre_peripheriques() = 0;

    // The line queries fill `ligne` on success.
    // The first line of that component type.
    virtual Resultat_mixer Ligne_par_type(std::uint32_t type_composant, Info_ligne& ligne) = 0;
    virtual Resultat_mixer Ligne_par_id(std::uint32_t id_ligne, Info_ligne& ligne) = 0;
    // Source `source` (0-based) of destination `destination` (0-based).
    virtual Resultat_mixer Ligne_par_source(std::uint32_t destination, std::uint32_t source,
                                            Info_ligne& ligne) = 0;

    // The first controles.size() controls of the line, in the mixer's order.
    virtual Resultat_mixer Lire_controles(std::uint32_t id_ligne,
                                          std::span<Info_controle> controles) = 0;

    virtual Resultat_mixer Lire_valeurs(std::uint32_t id_controle, std::uint32_t canaux,
                                        std::uint32_t elements,
                                        std::span<std::uint32_t> valeurs) = 0;
    virtual Resultat_mixer Ecrire_valeurs(std::uint32_t id_controle, std::uint32_t canaux,
                                          std::uint32_t elements,
                                          std::span<const std::uint32_t> valeurs) = 0;
    virtual Resultat_mixer Lire_textes(std::uint32_t id_controle, std::uint32_t canaux,
                                       std::uint32_t elements, std::span<Texte_element> textes) = 0;
};

} // namespace okavire
