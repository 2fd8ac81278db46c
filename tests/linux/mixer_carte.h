#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/mixer/fonctions_mixer.h"
#include "linux/mixer/mixer_alsa.h"
#include "simulation/interface_simulee.h"
#include "simulation/journal.h"
#include "support/haut_parleur_simule.h"

namespace okavire::test {

// One control of the test card: name|kind|minimum|maximum|values (see the plugin).
using Description_carte = std::vector<std::string>;
using Valeurs_carte = std::map<std::string, std::vector<long>>;

// A sound card of the test's own behind ALSA's `default` control, for as long as the object
// lives: a test HOME whose ~/.asoundrc loads a configuration pointing `default` at the
// plugin, and the plugin's file of values. `en_echec` makes the card refuse to open.
class Carte_de_test {
  public:
    explicit Carte_de_test(const Description_carte& description, bool en_echec = false);
    ~Carte_de_test();
    Carte_de_test(const Carte_de_test&) = delete;
    Carte_de_test& operator=(const Carte_de_test&) = delete;

    // Every control's values as the card holds them now.
    Valeurs_carte Valeurs() const;
    // What was written to the card, "name=values" a line, since the last Oublier_ecritures.
    std::vector<std::string> Ecritures() const;
    void Oublier_ecritures() const;
    // Another program changes a control.
    void Changer(const std::string& nom, const std::vector<long>& valeurs) const;

  private:
    std::string dossier_;
    std::string fichier_;
    std::optional<std::string> home_;
    std::optional<std::string> config_;
};

// The volume unit on the real mixer, driven as the start-up, the volume key and the leaving
// drive it; its tones and boxes go to the journal.
struct Politique_mixer {
    void Demarrer();
    void Pas(std::uint8_t niveau);
    void Quitter() { mixer.Restaurer_mixer(); }

    simulation::Journal journal;
    systeme::Mixer_alsa carte;
    support::Haut_parleur_simule sons{journal};
    simulation::Boite_simulee boite{journal};
    Fonctions_mixer mixer{carte, sons.haut_parleur, boite};
};

} // namespace okavire::test
