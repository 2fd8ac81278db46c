#pragma once

#include <atomic>
#include <cstdint>

namespace okavire {

// Result codes of the wave device: 0 is success, anything else names the failure.
using Resultat_wave = std::uint32_t;

// The playback format given to an opening.
struct Format_wave {
    std::uint16_t etiquette_format = 1; // linear PCM
    std::uint16_t canaux = 1;
    std::uint32_t echantillons_par_seconde = 11025;
    std::uint32_t octets_par_seconde = 11025;
    std::uint16_t alignement_bloc = 1;
    std::uint16_t bits_par_echantillon = 8;

    bool operator==(const Format_wave&) const = default;
};

// The bit of an output device's format set that offers 11025 Hz, mono, 8-bit: the clips'.
constexpr std::uint32_t format_11025_mono_8_bits = 0x1;

// One buffer handed to the device. The editor owns it and its bytes until the header has
// been removed; the device sets the flags from its own thread while the editor goes on.
struct Entete_wave {
    static constexpr std::uint32_t fait = 0x1;    // the device has finished with the buffer
    static constexpr std::uint32_t prepare = 0x2; // prepared for the device

    const std::uint8_t* donnees = nullptr;
    std::uint32_t longueur = 0;
    std::atomic<std::uint32_t> drapeaux{0};
};

using Poignee_wave = std::uint32_t;

// The sound card's wave devices. Every opening plays on its own; several openings of
// output device 0 may play at once, mixed.
class Peripherique_wave {
  public:
    virtual ~Peripherique_wave() = default;

    virtual std::uint32_t Nombre_entrees() = 0;
    virtual std::uint32_t Nombre_sorties() = 0;
    // Queries the capabilities of input device n.
    virtual Resultat_wave Capacites_entree(std::uint32_t peripherique) = 0;
    // Queries output device n; on success fills its format bits (see format_11025_mono_8_bits).
    virtual Resultat_wave Capacites_sortie(std::uint32_t peripherique, std::uint32_t& formats) = 0;

    virtual Resultat_wave Ouvrir(Poignee_wave& poignee, std::uint32_t peripherique,
                                 const Format_wave& format) = 0;
    virtual Resultat_wave Preparer_entete(Poignee_wave poignee, Entete_wave& entete) = 0;
    // Queues the buffer; the device sets the header's done flag once it has played it.
    virtual Resultat_wave Ecrire(Poignee_wave poignee, Entete_wave& entete) = 0;
    // Stops the playback and marks every queued buffer done.
    virtual Resultat_wave Reinitialiser(Poignee_wave poignee) = 0;
    virtual Resultat_wave Retirer_entete(Poignee_wave poignee, Entete_wave& entete) = 0;
    virtual Resultat_wave Fermer(Poignee_wave poignee) = 0;
};

} // namespace okavire
