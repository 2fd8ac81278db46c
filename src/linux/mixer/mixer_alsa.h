#pragma once

#include <future>
#include <memory>
#include <string>

#include "core/plateforme/peripherique_mixer.h"
#include "linux/mixer/carte_alsa.h"
#include "linux/mixer/identifiants_mixer.h"

namespace okavire::systeme {

// The sound card's mixer through ALSA's simple mixer on the card `default` (through
// PulseAudio or PipeWire when they run: then it shows only "Master" and "Capture").
//
// Each count of the devices, which begins every set-up and restore of the volume unit,
// brings the card up to date, so that a run sees the values as they are now, and opens it
// again when its server has gone away; the calls that follow use that reading. Identifiers stay the
// same for the whole run of the program. While the program starts, the card can be opened and read
// ahead, on another thread.
class Mixer_alsa : public Peripherique_mixer {
  public:
    explicit Mixer_alsa(std::string nom_carte = "default") : nom_carte_(std::move(nom_carte)) {}

    // Opens and reads the card now on another thread: the next count of the devices takes
    // that reading instead of reading the card itself.
    void Lire_d_avance();

    // 1 when the card's mixer opens, else 0.
    std::uint32_t Nombre_peripheriques() override;
    Resultat_mixer Ligne_par_type(std::uint32_t type_composant, Info_ligne& ligne) override;
    Resultat_mixer Ligne_par_id(std::uint32_t id_ligne, Info_ligne& ligne) override;
    Resultat_mixer Ligne_par_source(std::uint32_t destination, std::uint32_t source,
                                    Info_ligne& ligne) override;
    Resultat_mixer Lire_controles(std::uint32_t id_ligne,
                                  std::span<Info_controle> controles) override;
    Resultat_mixer Lire_valeurs(std::uint32_t id_controle, std::uint32_t canaux,
                                std::uint32_t elements, std::span<std::uint32_t> valeurs) override;
    Resultat_mixer Ecrire_valeurs(std::uint32_t id_controle, std::uint32_t canaux,
                                  std::uint32_t elements,
                                  std::span<const std::uint32_t> valeurs) override;
    Resultat_mixer Lire_textes(std::uint32_t id_controle, std::uint32_t canaux,
                               std::uint32_t elements, std::span<Texte_element> textes) override;

  private:
    // The card read ahead, once it is read; null when it was not, or could not be, read.
    std::unique_ptr<Carte_alsa> Prendre_lecture_d_avance();
    // The card as last read, read now if it never was; null when it cannot be opened.
    Carte_alsa* Carte();
    Resultat_mixer Decrire(const Ligne_alsa* ligne, Info_ligne& info);
    // The control, with the card's values brought up to date.
    const Controle_alsa* Controle(std::uint32_t id);

    std::string nom_carte_;
    Identifiants_mixer ids_;
    std::unique_ptr<Carte_alsa> carte_;
    std::future<std::unique_ptr<Carte_alsa>> lecture_d_avance_;
};

} // namespace okavire::systeme
