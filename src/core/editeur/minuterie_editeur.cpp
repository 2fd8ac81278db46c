#include "core/editeur/editeur.h"

namespace okavire {

// The background pulse: notices the end of the clip; once no clip plays, speaks the end
// of the text and reads under the caret when asked to. Then rests the timer if nothing is
// left to do: an idle editor takes no processor time.
void Editeur::Tic_minuterie() {
    Executer_tic();
    Adapter_minuterie();
}

bool Editeur::Tic_necessaire() const {
    return !pilote_.Son_termine() || pilote_.Ouvertures_en_cours() > 0 ||
           pilote_.Appel_en_cours() || annonceur_.Travail_en_attente();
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
    pilote_.Ramasser_ouvertures();
    if (!pilote_.Son_termine()) {
        pilote_.Verifier_fin_son();
        if (!pilote_.Son_termine()) {
            return;
        }
    }
    if (pilote_.Appel_en_cours()) {
        return;
    }
    annonceur_.Controler_fin_du_texte();
    if (annonceur_.Lecture_demandee()) {
        annonceur_.Lire_sous_curseur();
    }
}

} // namespace okavire
