#pragma once

#include <alsa/asoundlib.h>

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/plateforme/peripherique_mixer.h"
#include "linux/mixer/identifiants_mixer.h"

namespace okavire::systeme {

// What a control drives on its element.
enum class Sorte_controle {
    volume_lecture,
    muet_lecture, // the playback switch, on when not muted
    volume_capture,
    muet_capture, // the capture switch, on when not muted
    liste_capture // the capture switches of the recording sources, one item each
};

struct Controle_alsa {
    Info_controle info{};
    Sorte_controle sorte = Sorte_controle::volume_lecture;
    snd_mixer_elem_t* element = nullptr;
    std::vector<snd_mixer_selem_channel_id_t> canaux{}; // the element's channels it drives
    // A list: the elements of its items, the lines they stand for, their names.
    std::vector<snd_mixer_elem_t*> elements{};
    std::vector<std::uint32_t> lignes_elements{};
    std::vector<std::string> noms_elements{};
    bool exclusive = false; // one item on at a time
};

struct Ligne_alsa {
    Info_ligne info{};
    bool est_source = false;
    std::vector<std::uint32_t> controles{};
};

// The simple mixer of one ALSA card, opened and read once, and seen as the lines and
// controls of the editor's mixer. Closed when destroyed.
class Carte_alsa {
  public:
    // Null when the card cannot be opened or read.
    static std::unique_ptr<Carte_alsa> Ouvrir(const std::string& nom, Identifiants_mixer& ids);
    ~Carte_alsa();
    Carte_alsa(const Carte_alsa&) = delete;
    Carte_alsa& operator=(const Carte_alsa&) = delete;

    const Ligne_alsa* Ligne_par_type(std::uint32_t type_composant) const;
    const Ligne_alsa* Ligne_par_id(std::uint32_t id) const;
    const Ligne_alsa* Ligne_par_source(std::uint32_t destination, std::uint32_t source) const;
    const Controle_alsa* Controle(std::uint32_t id) const;
    // Takes in the changes the card has told of since (its own writes' and other programs'),
    // so that values read are current and a write does not put back older ones: a write
    // sends every control of its element as ALSA last knew them. False when the card no
    // longer answers (its sound server has gone away).
    bool Actualiser();

    // Used while the card is read.
    // References stay valid as lines are added.
    Ligne_alsa& Ajouter_ligne(Info_ligne info, bool est_source);
    void Ajouter_controle(Ligne_alsa& ligne, Controle_alsa controle);

  private:
    explicit Carte_alsa(snd_mixer_t* mixer) : mixer_(mixer) {}

    snd_mixer_t* mixer_;
    std::deque<Ligne_alsa> lignes_;
    std::map<std::uint32_t, Controle_alsa> controles_;
};

// Reads the card's elements into lines and controls (lecture_carte.cpp).
void Lire_carte(snd_mixer_t* mixer, Identifiants_mixer& ids, Carte_alsa& carte);

} // namespace okavire::systeme
