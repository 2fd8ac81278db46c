#include "core/editeur/editeur.h"

namespace okavire {

// A key-down is spoken when it has a speech code: the function keys, the modifiers, the
// movement keys, Delete and the volume key. The text area does not see Caps Lock, nor a
// key that is not spoken (a letter's key-down: its character comes next).
void Editeur::Appui_touche_etendue(std::uint16_t& virtuelle) {
    annonceur_.Recevoir_touche_etendue();
    if (const auto code = Code_de_touche(virtuelle)) {
        Traiter_touche(*code);
    } else {
        virtuelle = 0;
    }
    if (virtuelle == touche::verrou_majuscules) {
        virtuelle = 0;
    }
    if (virtuelle == touche::shift) {
        annonceur_.Quitter_majuscules();
    }
}

// A typed character reaches the text area unless it was consumed; the correction is
// handed on as Backspace.
void Editeur::Appui_touche(std::uint8_t& touche) {
    annonceur_.Recevoir_caractere();
    const std::uint8_t resultat = Traiter_touche(touche);
    touche = resultat == code_parole::correction ? touche::retour_arriere : resultat;
}

// The code of a typed character or of a key-down: Escapes counted, the command done,
// then the code spoken. Returns what the text area is to receive of a typed character: the
// character itself when it is spoken, the correction for Backspace with nothing waiting to
// be said, else 0. Backspace typed while speech waits is thus lost, as are the characters
// that are not spoken.
std::uint8_t Editeur::Traiter_touche(std::uint8_t code) {
    const bool etendue = annonceur_.Touche_etendue();
    std::uint8_t resultat = 0;
    if (!etendue) {
        resultat = Classer_touche(code) ? code : 0;
        if (code == touche::retour_arriere && annonceur_.File_vide()) {
            resultat = code_parole::correction;
        }
    }
    if (Sequence_echap(code)) {
        return resultat;
    }
    if (echappements == 3) {
        Quitter();
        return resultat;
    }
    if (etendue) {
        commandes_.Executer_commande(code);
        resultat = code;
    }
    if (resultat != 0) {
        annonceur_.Dire(resultat);
        if (resultat == code_parole::f12) {
            proprietes_.Dire_proprietes();
        }
    }
    return resultat;
}

// The Escape count: true when this Escape has been handled entirely (first and second).
bool Editeur::Sequence_echap(std::uint8_t code) {
    if (code != code_parole::echap) {
        echappements = 0;
        return false;
    }
    ++echappements;
    if (echappements == 1) {
        annonceur_.Jouer_clip(Clip::echap);
        return true;
    }
    if (echappements == 2) {
        zone_texte_.Remplacer_texte(U"");
        annonceur_.Jouer_clip(Clip::effacement_du_texte);
        return true;
    }
    return false;
}

// A spoken character other than Escape arms the end-of-text check, with the text's length
// before the character goes in.
bool Editeur::Classer_touche(std::uint8_t caractere) {
    if (!Caractere_parle(caractere)) {
        return false;
    }
    if (caractere != code_parole::echap) {
        annonceur_.Armer_controle_fin(zone_texte_.Longueur());
    }
    return true;
}

} // namespace okavire
