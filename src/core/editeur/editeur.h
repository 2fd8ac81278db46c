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

    // The text area's three key handlers. Each consumes its key by setting it to 0.
    void Appui_touche_etendue(std::uint16_t& touche);
    void Appui_touche(std::uint8_t& touche);
    void Relachement_touche_etendue(std::uint16_t& touche);

    Zone_texte zone_texte;
    Fonctions_haut_parleur haut_parleur;
    Fonctions_fichiers fichiers;
    Fonctions_wave wave;
    Pilote_son pilote;
    Fonctions_mixer mixer;
    Banque_sons banque;
    Annonceur annonceur;
    Proprietes proprietes;
    Commandes commandes;

    std::uint8_t echappements = 0; // Escapes typed in a row, up to the third that leaves
    bool carte_presente = false;   // the sound-card check passed
    bool ecran_veille = false;     // the screen saver was active at start

  private:
    std::uint8_t Traiter_touche(std::uint8_t code);
    bool Classer_touche(std::uint8_t caractere);
    bool Sequence_echap(std::uint8_t code);
    void Executer_tic();
    void Adapter_minuterie();
    void Charger_sons();
    void Quitter();
    void Afficher_identite();

    Plateforme& plateforme_;
    bool demarre_ = false;
    bool parti_ = false; // the leaving has put the screen saver and the mixer back
};

} // namespace okavire
