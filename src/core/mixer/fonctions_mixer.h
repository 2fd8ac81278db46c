#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "core/haut_parleur/fonctions_haut_parleur.h"
#include "core/mixer/fonctions_mixer_donnees.h"
#include "core/mixer/fonctions_mixer_primitives.h"
#include "core/plateforme/boite_message.h"
#include "core/plateforme/peripherique_mixer.h"

namespace okavire {

// The sound card's mixer set for speech: the master level of the user's volume step, bass
// and treble full, wave-out unmuted at full, the inputs muted and one input recorded. The
// first time each control is met its value is saved, and the leaving puts it back.
class Fonctions_mixer {
  public:
    Fonctions_mixer(Peripherique_mixer& mixer, Fonctions_haut_parleur& haut_parleur,
                    Boite_message& boite)
        : primitives_(mixer), haut_parleur_(haut_parleur), boite_(boite) {}

    // The input recorded.
    enum class Entree : std::uint8_t { ligne, microphone };

    // Start-up, before the first set-up: the input recorded and its recording level.
    void Choisir_entree(Entree choisie, std::int32_t niveau) {
        entree = choisie;
        niveau_enregistrement = niveau;
    }
    // Until the start-up switches the mixer on, the set-up and the restore do nothing.
    void Activer() { mixer_actif = 1; }
    // The user's volume step, 1 (loudest) to 6, that Regler_volume sets; another value
    // keeps the last percentage.
    void Choisir_pas(std::uint8_t niveau) { niveau_son = niveau; }
    // The volume key: the next step, 6 wrapping back to the loudest, set at once.
    void Passer_au_pas_suivant();
    std::uint8_t Niveau_son() const { return niveau_son; }

    // Start-up: master level 20 %, and the user told when there is no mixer or no speakers.
    void Preparer_mixer();
    // The master level of the volume step `niveau_son` (1 loudest to 6).
    void Regler_volume();
    // Puts back the values saved by the first set-up.
    void Restaurer_mixer();

    // Whether the mixer's call buffers exist: only during one set-up or restore.
    bool Structures_allouees() const { return primitives_.Structures_allouees(); }
    // The line of the recording source switched on last, by this run or an earlier one.
    std::uint32_t Source_enregistrement() const { return id_source_choisie; }

  private:
    using Regle = std::function<void(const Info_controle&)>;

    // Set-up.
    void Configurer_mixer();
    bool Trouver_ligne_courante(std::uint32_t type);
    void Visiter_ligne(std::uint32_t id, std::uint32_t nombre, const Regle& regle);
    void Ecrire_pourcentages(const Info_controle& controle, std::int32_t pourcentage_1,
                             std::int32_t pourcentage_2);
    void Sauver(Reglage_sauve& sauve, const Info_controle& controle);
    void Sauver(Octet_sauve& sauve, const Info_controle& controle);
    void Sauver(Muet_sauve& sauve, const Info_controle& controle);
    bool Entree_est_micro() const { return entree == Entree::microphone; }
    void Regler_haut_parleurs();
    void Allumer_elements_haut_parleurs(const Info_controle& liste);
    void Regler_sortie_wave();
    void Regler_entree();
    void Chercher_entree_par_nom();
    void Regler_entree_trouvee(const Info_controle& controle);
    void Regler_autre_entree();
    void Regler_enregistrement();
    void Choisir_source(const Info_controle& liste);
    bool Sauver_elements_enregistrement(const Info_controle& liste);
    bool Element_choisi(std::uint32_t id, bool ligne_vue);
    void Regler_source_enregistrement();
    void Signaler(const std::string& texte);

    // Restore.
    void Restaurer_enregistrement();
    void Restaurer_haut_parleurs();
    void Restaurer_sortie_wave();
    void Restaurer_muet(const Muet_sauve& sauve);
    void Remettre(const Reglage_sauve& sauve);
    void Remettre_elements(const Info_controle& liste, const Elements_sauves& sauve);

    Primitives_mixer primitives_;
    Fonctions_haut_parleur& haut_parleur_;
    Boite_message& boite_;

    // Set-up parameters.
    std::uint8_t niveau_son = 32; // the user's volume step, 1 (loudest) to 6; blank before start-up
    Entree entree = Entree::ligne;
    std::uint8_t mixer_actif = 0;
    std::int32_t volume_gauche = 0;
    std::int32_t volume_droit = 0;
    std::int32_t volume_entree_gauche = 0;
    std::int32_t volume_entree_droit = 0;
    std::int32_t niveau_haut_parleurs = 0;
    std::int32_t niveau_enregistrement = 0;
    std::uint16_t volume_wave = 100;

    // What the last set-up found, which it reports to the user.
    std::uint8_t mixer_trouve = 0;
    std::uint8_t haut_parleurs_trouves = 0;
    // The recording source remembered: one was switched on, and its line.
    std::uint8_t source_memorisee = 0;
    std::uint32_t id_source_choisie = 0;

    // The line being set and its list items.
    std::uint32_t id_ligne = 0;
    std::uint32_t nombre_controles = 0;
    std::uint8_t ligne_trouvee = 0;
    std::array<std::uint32_t, MAX_CONTROLES> id_elements{};

    // The speakers destination's sources, searched for the input by name.
    std::uint32_t destination_hp_ = 0;
    std::uint32_t sources_hp_ = 0;
    std::uint32_t type_source_ = 0;
    std::string nom_source_;

    Reglage_sauve sauve_volume_hp;
    Reglage_sauve sauve_basses;
    Reglage_sauve sauve_aigus;
    Octet_sauve sauve_muet_hp;
    Elements_sauves sauve_elements_hp;
    Reglage_sauve sauve_volume_wave;
    Octet_sauve sauve_muet_wave;
    Muet_sauve sauve_muet_entree;
    Reglage_sauve sauve_volume_entree;
    Muet_sauve sauve_muet_autre_entree;
    Elements_sauves sauve_elements_enregistrement;
    Reglage_sauve sauve_volume_source;
};

} // namespace okavire
