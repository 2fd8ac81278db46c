#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/haut_parleur/fonctions_haut_parleur.h"
#include "core/mixer/fonctions_mixer_donnees.h"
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
        : mixer_(mixer), haut_parleur_(haut_parleur), boite_(boite) {}

    // Start-up: master level 20 %, and the user told when there is no mixer or no speakers.
    void Preparer_mixer();
    // The master level of the volume step `niveau_son` (1 loudest to 6).
    void Regler_volume();
    // Puts back the values saved by the first set-up.
    void Restaurer_mixer();

    // The primitives: each makes one mixer call and keeps its result in dernier_resultat.
    // They work only between Allouer_structures and Liberer_structures.
    void Allouer_structures();
    void Liberer_structures();
    bool Structures_allouees() const { return structures_ != nullptr; }
    void Nombre_mixers(std::uint16_t& n);
    void Trouver_haut_parleurs(std::uint32_t& destination, std::uint32_t& sources);
    void Lire_source(std::uint32_t destination, std::uint32_t source, std::uint32_t& nombre,
                     std::uint32_t& type, std::uint32_t& id, std::string& nom,
                     std::uint32_t& canaux);
    void Trouver_ligne(std::uint32_t type, std::uint32_t& id, std::uint32_t& nombre,
                       std::uint32_t& canaux, std::uint8_t& trouvee);
    void Lire_ligne(std::uint32_t id, std::uint32_t& nombre, std::uint32_t& canaux,
                    std::uint8_t& trouvee);
    void Lire_type_ligne(std::uint32_t id, std::uint32_t& type, std::uint32_t& nombre,
                         std::string& nom);
    void Lire_controles(std::uint32_t id, std::uint16_t n);
    void Ecrire_muet(std::uint32_t controle, std::uint8_t valeur);
    void Lire_muet(std::uint32_t controle, std::uint8_t& valeur);
    void Ecrire_volume(std::uint32_t controle, std::uint32_t pourcentage_1,
                       std::uint32_t pourcentage_2, std::uint32_t minimum, std::uint32_t maximum);
    void Lire_volume(std::uint32_t controle, std::uint32_t& valeur_1, std::uint32_t& valeur_2);
    void Remettre_volume(std::uint32_t controle, std::uint32_t canaux, std::uint32_t valeur_1,
                         std::uint32_t valeur_2);
    void Lire_noms_elements(std::uint32_t controle, std::uint32_t elements, bool uniforme,
                            std::array<std::uint32_t, MAX_CONTROLES>& ids);
    void Ecrire_element(std::uint32_t controle, std::uint32_t index, bool uniforme,
                        std::uint32_t elements, std::uint8_t valeur);
    void Lire_element(std::uint32_t controle, std::uint32_t index, bool uniforme,
                      std::uint32_t elements, std::uint8_t& valeur);

    // The input recorded.
    enum class Entree : std::uint8_t { ligne, microphone };

    // Switch and set-up parameters.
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

    // Results of the last set-up.
    std::uint8_t mixer_trouve = 0;
    std::uint8_t haut_parleurs_trouves = 0;
    std::uint8_t sortie_wave_trouvee = 0;
    std::uint8_t entree_trouvee = 0;
    std::uint8_t enregistrement_trouve = 0;
    std::uint8_t source_choisie = 0;
    std::uint8_t source_memorisee = 0;
    std::uint32_t id_source_choisie = 0;

    // The current line and the last call's result.
    std::uint16_t dernier_resultat = 0;
    std::uint32_t id_ligne = 0;
    std::uint32_t nombre_controles = 0;
    std::uint32_t nombre_canaux = 0;
    std::uint8_t ligne_trouvee = 0;
    std::array<Info_controle, MAX_CONTROLES> table_controles{};
    std::array<std::uint32_t, MAX_CONTROLES> id_elements{};

  private:
    using Regle = std::function<void(const Info_controle&)>;

    Structures_appel& Appel();
    void Noter_resultat(Resultat_mixer resultat);
    void Envoyer_volume(std::uint32_t controle, std::uint32_t canaux);
    std::uint32_t Canaux_liste(bool uniforme, std::uint32_t elements) const;
    Resultat_mixer Echanger_element(std::uint32_t controle, bool uniforme, std::uint32_t elements,
                                    bool ecriture);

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

    Peripherique_mixer& mixer_;
    Fonctions_haut_parleur& haut_parleur_;
    Boite_message& boite_;
    std::unique_ptr<Structures_appel> structures_;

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
