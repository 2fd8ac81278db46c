#pragma once

#include <cstdint>
#include <string>

#include "core/editeur/commandes.h"
#include "core/fichiers/fonctions_fichiers.h"
#include "core/haut_parleur/fonctions_haut_parleur.h"
#include "core/mixer/fonctions_mixer.h"
#include "core/parole/annonceur.h"
#include "core/parole/banque_sons.h"
#include "core/parole/proprietes.h"
#include "core/plateforme/plateforme.h"
#include "core/plateforme/recepteur_touches.h"
#include "core/son/fonctions_wave.h"
#include "core/son/pilote_son.h"
#include "core/zone_texte/zone_texte.h"

namespace okavire {

// The editor window's behaviour: it takes the window's events (keys, the first
// activation, the timer's ticks) and hands each to the part that owns it: the text area,
// the announcer, the commands, the properties, the sound and the mixer. Every call comes
// from the window's thread.
class Editeur : public Recepteur_touches {
  public:
    explicit Editeur(Plateforme& plateforme);
    Editeur(const Editeur&) = delete;
    Editeur& operator=(const Editeur&) = delete;

    // Each key goes first through the handlers, then to the text area when the handler
    // left it.
    void Touche_enfoncee(std::uint16_t touche_virtuelle, Modificateurs modificateurs) override;
    void Caractere_recu(std::uint8_t caractere) override;
    void Touche_relachee(std::uint16_t touche_virtuelle) override;
    // The window's first activation: the start-up.
    void Demarrer();
    // A tick of the 1 ms timer.
    void Tic_minuterie();
    // Whether the next tick has anything to do: a clip playing or an earlier one not yet
    // released, a start or release of a clip not returned, an end-of-text check or a reading
    // pending. When none is, the timer rests until a key starts something.
    bool Tic_necessaire() const;
    // The program ends by another way than the third Escape: puts back what leaving puts
    // back (screen saver, mixer), once, and saves nothing. Does nothing before start-up or
    // after leaving.
    void Terminer();

    // The text area's model, which the window's view shows and edits.
    Zone_texte& Zone() { return zone_texte_; }
    const Zone_texte& Zone() const { return zone_texte_; }
    // What is heard: the clip playing, the openings of the sound not yet returned.
    const Pilote_son& Son() const { return pilote_; }
    // The speech queue and its rules, and the timer's work pending.
    const Annonceur& Parole() const { return annonceur_; }
    // The voice loaded at start-up.
    const Banque_sons& Voix() const { return banque_; }
    // The stem of the text file names, and the encoding in which F2 and F5 write the text.
    const std::string& Mantisse() const { return commandes_.Mantisse(); }
    Codage_fichier Codage_texte() const { return commandes_.Codage_texte(); }
    // The user's volume step, 1 (loudest) to 6.
    std::uint8_t Niveau_son() const { return mixer_.Niveau_son(); }
    // The result of the start-up's sound-card check, and whether the screen saver was
    // active at start (the leaving switches it on again).
    bool Carte_presente() const { return carte_presente; }
    bool Ecran_veille_au_depart() const { return ecran_veille; }
    // Escapes typed in a row, up to the third that leaves.
    std::uint8_t Echappements() const { return echappements; }

  private:
    // The text area's key handlers: each consumes its key by setting it to 0.
    void Appui_touche_etendue(std::uint16_t& touche);
    void Appui_touche(std::uint8_t& touche);
    std::uint8_t Traiter_touche(std::uint8_t code);
    bool Classer_touche(std::uint8_t caractere);
    bool Sequence_echap(std::uint8_t code);
    void Executer_tic();
    void Adapter_minuterie();
    void Charger_sons();
    void Quitter();
    void Afficher_identite();

    Zone_texte zone_texte_;
    Fonctions_haut_parleur haut_parleur_;
    Fonctions_fichiers fichiers_;
    Fonctions_wave wave_;
    Pilote_son pilote_;
    Fonctions_mixer mixer_;
    Banque_sons banque_;
    Annonceur annonceur_;
    Proprietes proprietes_;
    Commandes commandes_;

    std::uint8_t echappements = 0; // Escapes typed in a row, up to the third that leaves
    bool carte_presente = false;   // the sound-card check passed
    bool ecran_veille = false;     // the screen saver was active at start

    Plateforme& plateforme_;
    bool demarre_ = false;
    bool parti_ = false; // the leaving has put the screen saver and the mixer back
};

} // namespace okavire
