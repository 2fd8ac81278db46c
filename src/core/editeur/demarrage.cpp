#include "core/editeur/editeur.h"
#include "core/editeur/identite.h"

namespace okavire {

// The window's first activation: prepares the sound and the mixer, switches the screen
// saver off, loads the voice and gives the keyboard to the text area. A window system may
// report activation again later; the sequence runs once.
void Editeur::A_l_activation_de_la_fiche() {
    if (demarre_) {
        return;
    }
    demarre_ = true;
    Afficher_identite();
    haut_parleur.Calibrer_attente();
    haut_parleur.Detecter_plateforme();
    pilote.Verifier_carte_son(etat.carte_presente);
    if (etat.carte_presente == 0) {
        plateforme_.fenetre.Fermer();
        return;
    }
    etat.choix_entree = 0;
    mixer.niveau_enregistrement = 100;
    etat.niveau_son = 1;
    mixer.mixer_actif = 1;
    mixer.Preparer_mixer();
    mixer.Regler_volume();
    wave.frequence_echantillonnage = 11025;
    wave.echantillons_8_bits = 1;
    etat.ecran_veille = plateforme_.ecran_veille.Est_actif();
    if (etat.ecran_veille) {
        plateforme_.ecran_veille.Definir_actif(false);
    }
    Charger_sons();
    plateforme_.vue_texte.Prendre_focus();
}

void Editeur::Charger_sons() {
    banque.Charger([this](const std::string& nom) { return fichiers.Lire_fichier(nom); });
    etat.file_parole.clear();
    etat.mantisse = fichiers.Lire_fichier("FICHIER.FIC");
    etat.longueur_texte = 0;
    etat.position_curseur = 1;
    etat.colonne = 1;
    etat.mode_majuscule = 0;
    etat.minuscule_dite = 1;
    etat.mode_lecture = 0;
    etat.lecture_demandee = 0;
    plateforme_.vue_texte.Prendre_focus();
    etat.fenetre_editeur = &plateforme_.fenetre;
}

// The third Escape in a row: the leaving clip is started and not waited for; the screen
// saver and the mixer are put back; nothing is saved.
void Editeur::Quitter() {
    parti_ = true;
    Jouer_clip("ABANDON.PHO");
    etat.lecture_demandee = 0;
    etat.echap_2 = etat.echap_1 = etat.echap_3 = 0;
    plateforme_.minuterie.Desactiver();
    plateforme_.fenetre.Rafraichir();
    if (etat.ecran_veille) {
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
    etat.lecture_demandee = 0;
    plateforme_.minuterie.Desactiver();
    if (etat.ecran_veille) {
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
