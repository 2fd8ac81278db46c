#include "core/codage/cp1252.h"
#include "core/editeur/editeur.h"
#include "core/parole/accents.h"

namespace okavire {
namespace {

// The accented letters' codes (130 to 151) count as lower case, as does every code there.
bool Compte_comme_minuscule(std::uint8_t code) {
    return (code >= 'a' && code <= 'z') || (code >= 130 && code <= 151);
}

bool Est_majuscule(std::uint8_t code) {
    return code >= 'A' && code <= 'Z';
}

} // namespace

// The background pulse: notices the end of the clip; once no clip plays, speaks the end
// of the text and reads under the caret when asked to. Then rests the timer if nothing is
// left to do: an idle editor takes no processor time.
void Editeur::Timer1Timer() {
    Executer_tic();
    Adapter_minuterie();
}

bool Editeur::Tic_necessaire() const {
    return etat.son_termine == 0 || pilote.Ouvertures_en_cours() > 0 || pilote.Appel_en_cours() ||
           etat.controle_fin == 1 || etat.lecture_demandee == 1;
}

// Waking a timer that already ticks costs nothing, and neither brings back a timer that
// the leaving has stopped.
void Editeur::Adapter_minuterie() {
    if (Tic_necessaire()) {
        plateforme_.minuterie.Reveiller();
    } else {
        plateforme_.minuterie.Reposer();
    }
}

// A tick may fall inside the box of a clip that could not be started. The work that
// follows a clip then waits until that start has returned: the typed character is not in
// the text yet, and a clip started from here, refused in turn, would open a box of its own
// inside the first one, and so on without end.
void Editeur::Executer_tic() {
    pilote.Ramasser_ouvertures();
    if (etat.son_termine == 0) {
        pilote.Verifier_fin_son();
        if (etat.son_termine == 0) {
            return;
        }
    }
    if (pilote.Appel_en_cours()) {
        return;
    }
    Controler_fin_du_texte();
    if (etat.lecture_demandee == 1) {
        Lire_sous_curseur();
    }
}

// A typed character that left the text's length unchanged met the end of what the text
// area accepts (a full text, or a replaced selection of one character).
void Editeur::Controler_fin_du_texte() {
    if (etat.controle_fin != 1) {
        return;
    }
    // Disarmed first: the clip may show a box, during which the timer ticks again.
    etat.controle_fin = 0;
    etat.longueur_texte = static_cast<std::int32_t>(Memo2.Longueur());
    etat.fin_atteinte = etat.longueur_texte == etat.longueur_avant ? 1 : 0;
    if (etat.fin_atteinte == 1) {
        Jouer_clip("FIN_DU_TEXTE.PHO");
    }
}

void Editeur::Lire_sous_curseur() {
    etat.lecture_demandee = 0;
    const std::string& texte = Memo2.Texte();
    // The caret's place is the selection's start, whichever way the selection was made.
    const std::size_t position = Memo2.Debut_selection();
    const auto caractere =
        position < texte.size() ? static_cast<std::uint8_t>(texte[position]) : std::uint8_t{0};
    etat.code_courant = Code_accent(caractere);
    const std::uint8_t code = etat.code_courant;
    if (code >= 'a' && code <= 'z') {
        etat.son_courant = &banque.Choisir_son(static_cast<std::uint8_t>(code - 32));
    } else if (code == 255) {
        return;
    } else {
        etat.son_courant = &banque.Choisir_son(code);
    }
    pilote.Jouer_son(*etat.son_courant);
    if (caractere >= 32) {
        plateforme_.etiquettes.Definir_legende(
            Etiquette::gros_caractere, Vers_utf8(std::string(1, static_cast<char>(caractere))));
    }
    Annoncer_casse(code);
    Vider_touches_en_attente();
}

// In reading mode the user hears when the case changes from one letter read to the next.
void Editeur::Annoncer_casse(std::uint8_t code) {
    if (Compte_comme_minuscule(code) && etat.minuscule_dite == 0) {
        etat.minuscule_dite = 1;
        Jouer_clip("MINUSCULES.PHO");
    }
    if (Est_majuscule(code) && etat.minuscule_dite == 1) {
        etat.minuscule_dite = 0;
        Jouer_clip("MAJUSCULES.PHO");
    }
}

// Keys typed while the reading was being spoken are dropped, so that a held arrow key does
// not run on past what the user has heard.
void Editeur::Vider_touches_en_attente() {
    etat.touches_en_attente = 1;
    while (etat.touches_en_attente == 1) {
        const bool retiree =
            etat.fenetre_editeur != nullptr && etat.fenetre_editeur->Retirer_message_touche();
        etat.touches_en_attente = retiree ? 1 : 0;
    }
}

} // namespace okavire
