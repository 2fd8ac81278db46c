#include "core/editeur/editeur.h"

#include "core/plateforme/erreur_plateforme.h"

namespace okavire {

Editeur::Editeur(Plateforme& plateforme)
    : zone_texte_(plateforme.mesure, largeur_zone_texte, hauteur_zone_texte),
      haut_parleur_(plateforme.version, plateforme.bip, plateforme.ports, plateforme.horloge),
      fichiers_(haut_parleur_, plateforme.boite), wave_(plateforme.wave, plateforme.boite),
      pilote_(wave_, haut_parleur_, plateforme.boite),
      mixer_(plateforme.mixer, haut_parleur_, plateforme.boite),
      annonceur_(zone_texte_, banque_, pilote_, plateforme.etiquettes),
      proprietes_(zone_texte_, annonceur_, haut_parleur_),
      commandes_(zone_texte_, fichiers_, mixer_, annonceur_, plateforme.vue_texte,
                 plateforme.imprimante),
      plateforme_(plateforme) {}

// Each key may start a clip or arm the timer's work: the timer is woken after each.
void Editeur::Touche_enfoncee(std::uint16_t touche_virtuelle, Modificateurs modificateurs) {
    // An error raised by a platform service (the printer) ends the key's handling; the
    // framework shows it and the text area does not act on the key.
    try {
        Appui_touche_etendue(touche_virtuelle);
        if (touche_virtuelle != 0) {
            zone_texte_.Recevoir_touche(touche_virtuelle, modificateurs);
        }
    } catch (const Erreur_plateforme& erreur) {
        plateforme_.boite.Afficher_erreur_plateforme(erreur.what());
    }
    Adapter_minuterie();
}

void Editeur::Caractere_recu(std::uint8_t caractere) {
    Appui_touche(caractere);
    if (caractere != 0) {
        zone_texte_.Recevoir_caractere(caractere);
    }
    Adapter_minuterie();
}

// No key release is acted upon: the text area is never given one.
void Editeur::Touche_relachee(std::uint16_t /*touche_virtuelle*/) {
    Adapter_minuterie();
}

} // namespace okavire
