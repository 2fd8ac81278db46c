#include "core/editeur/editeur.h"

namespace okavire {

// Prints the lines as the text area displays them. The job, once open, is always closed,
// also when a line fails; every failure reaches the caller as the printer's error.
void Editeur::Imprimer_texte() {
    Imprimante& imprimante = plateforme_.imprimante;
    imprimante.Ouvrir();
    try {
        // Nothing can change the text while it prints: the lines are taken once.
        const std::string_view texte = Memo2.Texte();
        for (const Ligne_affichee& ligne : Memo2.Lignes_affichees()) {
            imprimante.Ecrire_ligne(texte.substr(ligne.debut, ligne.longueur));
        }
    } catch (...) {
        imprimante.Fermer();
        throw;
    }
    imprimante.Fermer();
}

} // namespace okavire
