#include "core/editeur.h"

namespace okavire {

// Prints the lines as the text area displays them. The job, once open, is always closed,
// also when a line fails; every failure reaches the caller as the printer's error.
void Editeur::Imprimer_texte() {
    Imprimante& imprimante = plateforme_.imprimante;
    imprimante.Ouvrir();
    try {
        const std::size_t nombre = Memo2.Lignes_affichees().size();
        for (std::size_t i = 0; i < nombre; ++i) {
            const Ligne_affichee ligne = Memo2.Lignes_affichees().at(i);
            imprimante.Ecrire_ligne(
                std::string_view(Memo2.Texte()).substr(ligne.debut, ligne.longueur));
        }
    } catch (...) {
        imprimante.Fermer();
        throw;
    }
    imprimante.Fermer();
}

} // namespace okavire
