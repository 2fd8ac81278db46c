#pragma once

#include <cstdint>
#include <string>

#include "core/parole/banque_sons.h"
#include "core/plateforme/etiquettes.h"
#include "core/plateforme/fenetre.h"
#include "core/son/pilote_son.h"
#include "core/zone_texte/zone_texte.h"

namespace okavire {

// F7 and F8: whether the movement keys are spoken, or the character under the caret read.
enum class Mode_lecture : std::uint8_t { standard, lecture };

// What the user hears of the keys and the text: the speech queue and its rules (capitals
// lock, Shift, the reading mode), the giant glyph, the end of the text, and the reading
// under the caret that the timer runs once no clip plays.
class Annonceur {
  public:
    Annonceur(const Zone_texte& zone_texte, const Banque_sons& banque, Pilote_son& pilote,
              Etiquettes& etiquettes);

    // Queues a speech code and announces it at once.
    void Dire(std::uint8_t code);
    void Jouer_clip(Clip clip);
    // The key being handled came by the key-down path (a virtual-key code) or as a typed
    // character: the next code is announced as such, and the announcement forgets it.
    void Recevoir_touche_etendue() { touche_etendue = true; }
    void Recevoir_caractere() { touche_etendue = false; }
    bool Touche_etendue() const { return touche_etendue; }
    // Whether no code waits to be said.
    bool File_vide() const { return file_parole.empty(); }
    // Shift ends the capitals lock, spoken or not.
    void Quitter_majuscules() { mode_majuscule = false; }
    // Alt: Shift is spoken, or no longer.
    void Basculer_dire_shift() { dire_shift = !dire_shift; }
    // F7 and F8.
    void Choisir_mode(Mode_lecture choisi) { mode = choisi; }
    Mode_lecture Mode() const { return mode; }
    // A typed character armed the end-of-text check: the text's length before it is kept.
    void Armer_controle_fin(std::size_t longueur_avant);
    // The timer's work once no clip plays.
    void Controler_fin_du_texte();
    bool Lecture_demandee() const { return lecture_demandee; }
    void Lire_sous_curseur();
    // The leaving forgets a reading not yet done.
    void Abandonner_lecture() { lecture_demandee = false; }
    bool Travail_en_attente() const { return controle_fin || lecture_demandee; }
    // The values of a fresh start.
    void Reprendre_au_depart(Fenetre& fenetre);

  private:
    std::uint8_t Extraire_code();
    void Annoncer_suivant();
    void Afficher_gros_caractere(std::uint8_t code);
    void Annoncer_casse(std::uint8_t code);
    void Vider_touches_en_attente();

    const Zone_texte& zone_texte_;
    const Banque_sons& banque_;
    Pilote_son& pilote_;
    Etiquettes& etiquettes_;

    std::string file_parole;     // speech queue of codes, oldest first
    bool touche_etendue = false; // the code being announced came from a key-down
    bool mode_majuscule = false; // capitals lock as the editor follows it
    bool dire_shift = true;      // whether Shift is spoken
    Mode_lecture mode = Mode_lecture::standard;
    bool lecture_demandee = false;      // the timer is to read under the caret
    bool minuscule_dite = false;        // reading mode: lower case announced or assumed
    bool controle_fin = false;          // an end-of-text check is pending
    std::int32_t longueur_avant = 0;    // text length before the typed character
    Fenetre* fenetre_editeur = nullptr; // the window whose waiting keys the reading drops
};

} // namespace okavire
