#pragma once

#include <cstdint>
#include <string_view>

#include "core/plateforme/boite_message.h"
#include "core/plateforme/peripherique_wave.h"

namespace okavire {

// The sound card's wave devices as the editor sees them: what the start-up check learnt of
// them, the clip format, and one procedure per device call. Each procedure shows its own
// error box (no tone) when the device refuses, the message ending with the low 16 bits of
// the device's result; the caller goes on with what it has.
class Fonctions_wave {
  public:
    Fonctions_wave(Peripherique_wave& peripherique, Boite_message& boite);

    // Counts the input and output devices and reads the format bits of output device 0.
    void Capacites_son();

    // Each returns true when the device accepted the call.
    bool Ouvrir_sortie(Poignee_wave& sortie_son, Format_wave& format_sortie,
                       std::uint8_t echantillons_8_bits, std::uint32_t frequence_echantillonnage);
    bool Preparer_entete(Poignee_wave sortie_son, Entete_wave& entete_sortie);
    bool Ecrire_entete(Poignee_wave sortie_son, Entete_wave& entete_sortie);

    void Arreter_sortie(Poignee_wave sortie_son);
    void Retirer_entete(Poignee_wave sortie_son, Entete_wave& entete_sortie);
    void Fermer_sortie(Poignee_wave sortie_son);

    // Stops, unprepares and closes an opening without a word: for the end of the run, when
    // no box can be shown any more but the device must let go of the editor's memory.
    void Abandonner_sortie(Poignee_wave sortie_son, Entete_wave& entete_sortie);

    std::uint16_t nombre_entrees = 0;
    std::uint16_t nombre_sorties = 0;
    std::uint32_t formats_sortie = 0; // format bits of output device 0, from the last query
    // The clip format, set by the start-up sequence; 1 selects 8-bit samples, else 16-bit.
    std::uint32_t frequence_echantillonnage = 0;
    std::uint8_t echantillons_8_bits = 0;

  private:
    // True when the low 16 bits of the result are 0; otherwise shows the message followed
    // by that number.
    bool Accepte(Resultat_wave resultat, std::string_view message);

    Peripherique_wave& peripherique_;
    Boite_message& boite_;
};

} // namespace okavire
