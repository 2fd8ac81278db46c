/*
 * Stands in for the window, labels, boxes, timer, text view and screensaver by noting calls in the
 * shared journal, whose order is the order of the calls. Flags, captions and queued keys hold the
 * state that a test sets or reads beside the journal.
 */
#include "simulation/interface_simulee.h"

namespace okavire::simulation {
namespace {

const char* Nom(Etiquette etiquette) {
    switch (etiquette) {
    case Etiquette::gros_caractere:
        return "gros_caractere";
    case Etiquette::nom_du_produit:
        return "Nom_du_produit";
    case Etiquette::auteur:
        return "Auteur";
    case Etiquette::utilisateur:
        return "Utilisateur";
    }
    return "?";
}

} // namespace

void Etiquettes_simulees::Definir_legende(Etiquette etiquette, const std::string& legende) {
    // The enumerator's value is the index, so it must stay within the array's four places.
    legendes_[static_cast<int>(etiquette)] = legende;
    journal_.Noter(std::string("caption ") + Nom(etiquette) + " " + legende);
}

void Etiquettes_simulees::Rafraichir(Etiquette etiquette) {
    journal_.Noter(std::string("repaint ") + Nom(etiquette));
}

const std::string& Etiquettes_simulees::Legende(Etiquette etiquette) const {
    return legendes_[static_cast<int>(etiquette)];
}

void Boite_simulee::Afficher_erreur(const std::string& texte) {
    // Noted before the hook runs, so whatever the hook journals comes after the box's line. The
    // hook is optional, and calling an empty std::function would throw.
    journal_.Noter("box " + texte);
    if (pendant_affichage) {
        pendant_affichage();
    }
}

void Boite_simulee::Afficher_erreur_plateforme(const std::string& texte) {
    journal_.Noter("platform box " + texte);
    if (pendant_affichage) {
        pendant_affichage();
    }
}

void Minuterie_simulee::Activer() {
    active = true;
    // Activating also ends a rest, so Tourne() is true afterwards. Deactivating leaves au_repos
    // alone, and waking the timer then does not make it run.
    au_repos = false;
    journal_.Noter("timer on");
}

void Minuterie_simulee::Desactiver() {
    active = false;
    journal_.Noter("timer off");
}

void Fenetre_simulee::Fermer() {
    fermee = true;
    journal_.Noter("window close");
}

void Fenetre_simulee::Rafraichir() {
    journal_.Noter("window repaint");
}

bool Fenetre_simulee::Retirer_message_touche() {
    // Each call removes one key, the oldest; an empty queue gives false and no journal line.
    if (touches_en_attente.empty()) {
        return false;
    }
    journal_.Noter("drop key " + touches_en_attente.front());
    touches_en_attente.pop_front();
    return true;
}

void Vue_texte_simulee::Rafraichir() {
    journal_.Noter("text repaint");
}

void Vue_texte_simulee::Prendre_focus() {
    journal_.Noter("text focus");
}

bool Ecran_veille_simule::Est_actif() {
    journal_.Noter("screensaver read");
    return actif;
}

void Ecran_veille_simule::Definir_actif(bool nouvel_etat) {
    // Noted even when the state does not change.
    actif = nouvel_etat;
    journal_.Noter(nouvel_etat ? "screensaver on" : "screensaver off");
}

} // namespace okavire::simulation
