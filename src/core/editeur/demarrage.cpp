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
    haut_parleur.Calibrer_attente();
    haut_parleur.Detecter_plateforme();
    carte_presente = pilote.Verifier_carte_son();
    if (!carte_presente) {
        plateforme_.fenetre.Fermer();
        return;
    }
    mixer.entree = Fonctions_mixer::Entree::ligne;
    mixer.niveau_enregistrement = 100;
    mixer.niveau_son = 1;
    mixer.mixer_actif = 1;
    mixer.Preparer_mixer();
    mixer.Regler_volume();
    wave.frequence_echantillonnage = 11025;
    wave.echantillons_8_bits = 1;
    ecran_veille = plateforme_.ecran_veille.Est_actif();
    if (ecran_veille) {
        plateforme_.ecran_veille.Definir_actif(false);
    }
    Charger_sons();
    plateforme_.vue_texte.Prendre_focus();
}

void Editeur::Charger_sons() {
    banque.Charger([this](const std::string& nom) { return fichiers.Lire_fichier(nom); });
    commandes.mantisse = fichiers.Lire_fichier("FICHIER.FIC");
    proprietes.Reprendre_au_depart();
    annonceur.Reprendre_au_depart(plateforme_.fenetre);
    plateforme_.vue_texte.Prendre_focus();
}

// The third Escape in a row: the leaving clip is started and not waited for; the screen
// saver and the mixer are put back; nothing is saved.
void Editeur::Quitter() {
    parti_ = true;
    annonceur.Jouer_clip(Clip::abandon);
    annonceur.lecture_demandee = false;
    echappements = 0;
    plateforme_.minuterie.Desactiver();
    plateforme_.fenetre.Rafraichir();
    if (ecran_veille) {
        plateforme_.ecran_veille.Definir_actif(true);
    }
    mixer.Restaurer_mixer();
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
    annonceur.lecture_demandee = false;
    plateforme_.minuterie.Desactiver();
    if (ecran_veille) {
        plateforme_.ecran_veille.Definir_actif(true);
    }
    mixer.Restaurer_mixer();
}

void Editeur::Afficher_identite() {
    for (const auto& [etiquette, legende] : Legendes_identite()) {
        plateforme_.etiquettes.Definir_legende(etiquette, legende);
        plateforme_.etiquettes.Rafraichir(etiquette);
    }
}

} // namespace okavire
