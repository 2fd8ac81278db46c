#include "core/editeur/editeur.h"
#include "core/editeur/identite.h"

namespace okavire {

// The window's first activation: prepares the sound and the mixer, switches the screen
// saver off, loads the voice and gives the keyboard to the text area. A window system may
// report activation again later; the sequence runs once.
void Editeur::Demarrer() {
    if (demarre_) {
        return;
    }
    demarre_ = true;
    Afficher_identite();
    haut_parleur_.Calibrer_attente();
    haut_parleur_.Detecter_plateforme();
    carte_presente = pilote_.Verifier_carte_son();
    if (!carte_presente) {
        plateforme_.fenetre.Fermer();
        return;
    }
    mixer_.Choisir_entree(Fonctions_mixer::Entree::ligne, 100);
    mixer_.Choisir_pas(1);
    mixer_.Activer();
    mixer_.Preparer_mixer();
    mixer_.Regler_volume();
    wave_.frequence_echantillonnage = 11025;
    wave_.echantillons_8_bits = 1;
    ecran_veille = plateforme_.ecran_veille.Est_actif();
    if (ecran_veille) {
        plateforme_.ecran_veille.Definir_actif(false);
    }
    Charger_sons();
    plateforme_.vue_texte.Prendre_focus();
}

void Editeur::Charger_sons() {
    banque_.Charger([this](const std::string& nom) { return fichiers_.Lire_fichier(nom); });
    commandes_.Charger_mantisse();
    annonceur_.Reprendre_au_depart(plateforme_.fenetre);
    plateforme_.vue_texte.Prendre_focus();
}

// The third Escape in a row: the leaving clip is started and not waited for; the screen
// saver and the mixer are put back; nothing is saved.
void Editeur::Quitter() {
    parti_ = true;
    annonceur_.Jouer_clip(Clip::abandon);
    annonceur_.Abandonner_lecture();
    echappements = 0;
    plateforme_.minuterie.Desactiver();
    plateforme_.fenetre.Rafraichir();
    if (ecran_veille) {
        plateforme_.ecran_veille.Definir_actif(true);
    }
    mixer_.Restaurer_mixer();
    plateforme_.fenetre.Fermer();
}

// The program ends another way (the window closed by the window system, the session
// ending, a signal): the screen saver and the mixer are put back as the third Escape puts
// them back, silently, once; nothing is saved.
void Editeur::Terminer() {
    if (!demarre_ || parti_) {
        return;
    }
    parti_ = true;
    annonceur_.Abandonner_lecture();
    plateforme_.minuterie.Desactiver();
    if (ecran_veille) {
        plateforme_.ecran_veille.Definir_actif(true);
    }
    mixer_.Restaurer_mixer();
}

void Editeur::Afficher_identite() {
    for (const auto& [etiquette, legende] : Legendes_identite()) {
        plateforme_.etiquettes.Definir_legende(etiquette, legende);
        plateforme_.etiquettes.Rafraichir(etiquette);
    }
}

} // namespace okavire
