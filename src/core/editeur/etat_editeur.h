#pragma once

#include <cstdint>
#include <string>

#include "core/codage/codage_fichier.h"

namespace okavire {

class Fenetre;

// The shared state of a run: the flags, counters and texts that the key handlers, the
// commands, the speech, the playback and the volume read and write. The initial values
// are those before start-up; start-up and the clip loading give the running values.
struct Etat_editeur {
    std::string file_parole;           // speech queue of code_son bytes, oldest first
    std::uint8_t touche_etendue = 0;   // 1 while the key came through the key-down path
    std::uint8_t echap_1 = 0;          // Escape typed once in a row
    std::uint8_t echap_2 = 0;          // ... twice
    std::uint8_t echap_3 = 0;          // ... three times
    std::uint8_t mode_majuscule = 0;   // capitals lock as the editor follows it
    std::uint8_t dire_shift = 1;       // whether Shift is spoken
    std::uint8_t mode_lecture = 0;     // 0 standard mode, 1 reading mode
    std::uint8_t lecture_demandee = 0; // the timer is to read under the caret
    std::uint8_t son_termine = 1;      // 1 while no clip plays
    std::uint8_t controle_fin = 0;     // an end-of-text check is pending
    std::int32_t longueur_avant = 0;   // text length before the typed character
    std::uint8_t fin_atteinte = 0;     // the last check found the text did not grow
    std::int32_t longueur_texte = 0;   // text length in bytes
    std::uint8_t minuscule_dite = 0;   // reading mode: lower case announced or assumed
    std::uint8_t niveau_son = 32;      // volume step 1 (loudest) to 6; a blank before start-up
    std::uint8_t choix_entree = 0;     // mixer input: 0 line input, 1 microphone
    std::string mantisse;              // stem of the text file names
    std::uint8_t code_courant = 0;     // the speech code being announced
    const std::string* son_courant = nullptr; // the clip chosen for it, shared with the bank
    std::int32_t position_curseur = 0;        // F12: caret position, 1-based
    std::int32_t colonne = 0;                 // F12: position in the line
    std::uint8_t carte_presente = 0;          // the sound-card check passed
    bool ecran_veille = false;                // the screen saver was active at start
    Fenetre* fenetre_editeur = nullptr;       // the window whose waiting keys the timer drops
    std::uint8_t touches_en_attente = 0;      // the timer's flush still found key messages
    // The encoding of the file the text came from, in which F2 and F5 write it.
    Codage_fichier codage_texte = Codage_fichier::cp1252;
};

} // namespace okavire
