#include "core/editeur/editeur.h"

#include "core/plateforme/erreur_plateforme.h"

namespace okavire {

Editeur::Editeur(Plateforme& plateforme)
    : Memo2(plateforme.mesure, largeur_memo, hauteur_memo),
      haut_parleur(plateforme.version, plateforme.bip, plateforme.ports, plateforme.horloge),
      fichiers(haut_parleur, plateforme.boite), wave(plateforme.wave, plateforme.boite),
      pilote(etat, wave, haut_parleur, plateforme.boite),
      mixer(plateforme.mixer, haut_parleur, plateforme.boite, etat), plateforme_(plateforme) {}

// Each key may start a clip or arm the timer's work: the timer is woken after each.
void Editeur::Touche_enfoncee(std::uint16_t touche_virtuelle, Modificateurs modificateurs) {
    // An error raised by a platform service (the printer) ends the key's handling; the
    // framework shows it and the text area does not act on the key.
    try {
        Appui_touche_etendue(touche_virtuelle);
        if (touche_virtuelle != 0) {
            Memo2.Recevoir_touche(touche_virtuelle, modificateurs);
        }
    } catch (const Erreur_plateforme& erreur) {
        plateforme_.boite.Afficher_erreur_plateforme(erreur.what());
    }
    Adapter_minuterie();
}

void Editeur::Caractere_recu(std::uint8_t caractere) {
    Appui_touche(caractere);
    if (caractere != 0) {
        Memo2.Recevoir_caractere(caractere);
    }
    Adapter_minuterie();
}

void Editeur::Touche_relachee(std::uint16_t touche_virtuelle) {
    Relachement_touche_etendue(touche_virtuelle);
    Adapter_minuterie();
}

} // namespace okavire
