#pragma once

#include <cstdint>
#include <string>

#include "core/editeur/etat_editeur.h"
#include "core/fichiers/fonctions_fichiers.h"
#include "core/haut_parleur/fonctions_haut_parleur.h"
#include "core/mixer/fonctions_mixer.h"
#include "core/parole/banque_sons.h"
#include "core/plateforme/plateforme.h"
#include "core/son/fonctions_wave.h"
#include "core/son/pilote_son.h"
#include "core/zone_texte/zone_texte.h"

namespace okavire {

// The editor window's behaviour: the state of a run, the key handlers and their
// dispatcher, the speech, the commands, start-up and leaving. It owns one object per unit
// of the program; every call comes from the window's thread.
class Editeur {
  public:
    static constexpr int largeur_memo = 281;
    static constexpr int hauteur_memo = 153;

    explicit Editeur(Plateforme& plateforme);
    Editeur(const Editeur&) = delete;
    Editeur& operator=(const Editeur&) = delete;

    // What the window framework delivers: a key-down, a character, a key-up, each first
    // through the handlers, then to the text area when the handler left it; the window's
    // first activation; a tick of the 1 ms timer.
    void Touche_enfoncee(std::uint16_t touche_virtuelle, Modificateurs modificateurs);
    void Caractere_recu(std::uint8_t caractere);
    void Touche_relachee(std::uint16_t touche_virtuelle);
    void A_l_activation_de_la_fiche();
    void Timer1Timer();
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

    Etat_editeur etat;
    Zone_texte Memo2;
    Fonctions_haut_parleur haut_parleur;
    Fonctions_fichiers fichiers;
    Fonctions_wave wave;
    Pilote_son pilote;
    Fonctions_mixer mixer;
    Banque_sons banque;

  private:
    // Keyboard.
    std::uint8_t Traiter_touche(std::uint8_t code);
    void Classer_touche(std::uint8_t caractere, std::uint8_t& parlable, std::uint8_t& code);
    bool Sequence_echap(std::uint8_t code);
    // Commands of the key-down path; true when the code is one of them.
    bool Executer_commande(std::uint8_t code);
    void Charger_texte(const std::string& nom);
    void Ajouter_copie_disquette(const std::string& nom);
    void Ajouter_au_texte(const std::string& ajout);
    std::string Texte_a_ecrire() const;
    void Sauver_deux_generations();
    void Changer_mantisse();
    void Pas_de_volume_suivant();

    // Speech.
    void Executer_tic();
    void Adapter_minuterie();
    std::uint8_t Extraire_code();
    void Annoncer_suivant();
    void Afficher_gros_caractere(std::uint8_t code);
    void Jouer_clip(std::string_view fichier);
    void Charger_sons();
    void Controler_fin_du_texte();
    void Lire_sous_curseur();
    void Annoncer_casse(std::uint8_t code);
    void Vider_touches_en_attente();
    void Dire_proprietes();
    void Dire_nombre(const std::string& texte);

    // Printing, start-up and leaving, identity captions.
    void Imprimer_texte();
    void Quitter();
    void Afficher_identite();

    Plateforme& plateforme_;
    bool demarre_ = false;
    bool parti_ = false; // the leaving has put the screen saver and the mixer back
};

} // namespace okavire
