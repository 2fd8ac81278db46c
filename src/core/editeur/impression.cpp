#include "core/editeur/commandes.h"

#include "core/codage/utf8.h"

namespace okavire {

// Prints the lines as the text area displays them. The job, once open, is always closed,
// also when a line fails; every failure reaches the caller as the printer's error.
void Commandes::Imprimer_texte() {
    imprimante_.Ouvrir();
    try {
        // Nothing can change the text while it prints: the lines are taken once.
        const std::u32string_view texte = zone_texte_.Texte();
        for (const Ligne_affichee& ligne : zone_texte_.Lignes_affichees()) {
            imprimante_.Ecrire_ligne(Encoder_utf8(texte.substr(ligne.debut, ligne.longueur)));
        }
    } catch (...) {
        imprimante_.Fermer();
        throw;
    }
    imprimante_.Fermer();
}

} // namespace okavire
