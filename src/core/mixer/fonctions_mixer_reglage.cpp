// Setting the mixer for speech: the run over the lines, the volume steps, and what the
// speakers destination and the wave-out source are given.
#include <algorithm>
#include <array>

#include "core/mixer/fonctions_mixer.h"

namespace okavire {
namespace {

// The master percentage of each volume step, 1 to 6.
constexpr std::array<std::int32_t, 6> pourcentages_des_pas = {100, 50, 25, 16, 10, 8};

} // namespace

// The levels must be set before Configurer_mixer, which writes them to the card. Without a mixer
// the speakers' flag has not been refreshed, so the method returns before testing it. When
// mixer_actif is 0, the set-up returns at once and both flags keep their earlier values.
void Fonctions_mixer::Preparer_mixer() {
    volume_wave = 100;
    volume_gauche = 20;
    volume_droit = 20;
    volume_entree_gauche = 100;
    volume_entree_droit = 100;
    niveau_haut_parleurs = 0;
    Configurer_mixer();
    if (mixer_trouve == 0) {
        Signaler("Pas de mixer trouvé!");
        return;
    }
    if (haut_parleurs_trouves == 0) {
        Signaler("Problème mixer. Pas de contrôle du volume trouvé!");
    }
}

void Fonctions_mixer::Signaler(const std::string& texte) {
    haut_parleur_.Tonalite(1000, 300);
    boite_.Afficher_erreur(texte);
}

void Fonctions_mixer::Regler_volume() {
    volume_wave = 100;
    // A step outside 1 to 6 leaves volume_gauche as it was, and that level is written again. The
    // table counts from 0: step 3 reads pourcentages_des_pas[2], which is 25 percent.
    const std::uint8_t pas = niveau_son;
    if (pas >= 1 && pas <= pourcentages_des_pas.size()) {
        volume_gauche = pourcentages_des_pas[pas - 1];
    }
    volume_droit = volume_gauche;
    Configurer_mixer();
}

// Steps 1 (loudest) to 6 (softest), wrapping back to the loudest.
void Fonctions_mixer::Passer_au_pas_suivant() {
    if (niveau_son >= 1 && niveau_son <= pourcentages_des_pas.size()) {
        // The remainder brings step 6 back to 1 (6 % 6 + 1 = 1), while step 3 gives 3 % 6 + 1 = 4.
        // A level outside 1 to 6 is not moved.
        niveau_son = static_cast<std::uint8_t>(niveau_son % pourcentages_des_pas.size() + 1);
    }
    Regler_volume();
}

// Runs the whole set-up on each call, so a change of volume step also rewrites the mutes and the
// speakers' list. The a_sauver flags keep later runs from replacing the values found by the first.
void Fonctions_mixer::Configurer_mixer() {
    if (mixer_actif == 0) {
        return;
    }
    std::uint16_t nombre = 0;
    primitives_.Nombre_mixers(nombre);
    if (nombre == 0) {
        mixer_trouve = 0;
        return;
    }
    mixer_trouve = 1;
    primitives_.Allouer_structures();
    Regler_haut_parleurs();
    Regler_sortie_wave();
    Regler_entree();
    Regler_autre_entree();
    Regler_enregistrement();
    Regler_source_enregistrement();
    // Pairs with Allouer_structures above. Nothing returns between the two, and a new step added
    // here must keep it so.
    primitives_.Liberer_structures();
}

bool Fonctions_mixer::Trouver_ligne_courante(std::uint32_t type) {
    primitives_.Trouver_ligne(type, id_ligne, nombre_controles, ligne_trouvee);
    return ligne_trouvee == 1;
}

// Reads the line's controls and applies the rule to each; a line whose controls cannot be
// read is left alone.
void Fonctions_mixer::Visiter_ligne(std::uint32_t id, std::uint32_t nombre, const Regle& regle) {
    // The minimum is taken in 32 bits before the narrowing: cast first, a count of 65537 would
    // become 1. Controls beyond MAX_CONTROLES are not visited.
    const auto plafonne =
        static_cast<std::uint16_t>(std::min<std::uint32_t>(nombre, MAX_CONTROLES));
    primitives_.Lire_controles(id, plafonne);
    // Tested before any rule runs, since the writes made by a rule record results of their own.
    if (primitives_.Dernier_resultat() != 0) {
        return;
    }
    for (std::uint16_t k = 0; k < plafonne; ++k) {
        regle(primitives_.Controle_lu(k));
    }
}

void Fonctions_mixer::Ecrire_pourcentages(const Info_controle& controle, std::int32_t pourcentage_1,
                                          std::int32_t pourcentage_2) {
    primitives_.Ecrire_volume(controle.identifiant, static_cast<std::uint32_t>(pourcentage_1),
                              static_cast<std::uint32_t>(pourcentage_2), controle.minimum,
                              controle.maximum);
}

// Must run before the control is written, or the program's own level would be saved as the one
// found. Clearing a_sauver makes the first control met the one kept, and present tells Remettre
// that there is something to put back.
void Fonctions_mixer::Sauver(Reglage_sauve& sauve, const Info_controle& controle) {
    if (sauve.a_sauver != 1) {
        return;
    }
    sauve.present = 1;
    sauve.identifiant = controle.identifiant;
    // The channel count is kept with the values because the restore may run while another line is
    // the current one.
    sauve.canaux = primitives_.Canaux_ligne();
    primitives_.Lire_volume(controle.identifiant, sauve.valeur_1, sauve.valeur_2);
    sauve.a_sauver = 0;
}

void Fonctions_mixer::Sauver(Octet_sauve& sauve, const Info_controle& controle) {
    if (sauve.a_sauver != 1) {
        return;
    }
    primitives_.Lire_muet(controle.identifiant, sauve.valeur);
    sauve.a_sauver = 0;
}

void Fonctions_mixer::Regler_haut_parleurs() {
    haut_parleurs_trouves = Trouver_ligne_courante(composant::destination_haut_parleurs) ? 1 : 0;
    if (haut_parleurs_trouves == 0) {
        return;
    }
    Visiter_ligne(id_ligne, nombre_controles, [this](const Info_controle& controle) {
        switch (controle.type) {
        case type_controle::liste_mixage:
            Allumer_elements_haut_parleurs(controle);
            break;
        case type_controle::muet:
            Sauver(sauve_muet_hp, controle);
            primitives_.Ecrire_muet(controle.identifiant, 0);
            break;
        case type_controle::volume:
            Sauver(sauve_volume_hp, controle);
            Ecrire_pourcentages(controle, volume_gauche, volume_droit);
            break;
        case type_controle::basses:
            Sauver(sauve_basses, controle);
            Ecrire_pourcentages(controle, 100, 100);
            break;
        case type_controle::aigus:
            Sauver(sauve_aigus, controle);
            Ecrire_pourcentages(controle, 100, 100);
            break;
        case type_controle::nombre_non_signe:
            Ecrire_pourcentages(controle, niveau_haut_parleurs, niveau_haut_parleurs);
            break;
        }
    });
}

// Every item of the speakers' list ends switched on.
void Fonctions_mixer::Allumer_elements_haut_parleurs(const Info_controle& liste) {
    if (!Liste_tient(liste)) {
        return;
    }
    primitives_.Lire_noms_elements(liste.identifiant, liste.elements, liste.uniforme, id_elements);
    // Items count from 1 and the saved values from 0. Each item is read before its own write, so
    // that the state kept is the one found.
    for (std::uint32_t i = 1; i <= liste.elements; ++i) {
        if (sauve_elements_hp.a_sauver == 1) {
            primitives_.Lire_element(liste.identifiant, i, liste.uniforme, liste.elements,
                                     sauve_elements_hp.valeurs[i - 1]);
        }
        primitives_.Ecrire_element(liste.identifiant, i, liste.uniforme, liste.elements, 1);
    }
    // Cleared only after the loop: inside it, the first item alone would be saved.
    sauve_elements_hp.a_sauver = 0;
}

void Fonctions_mixer::Regler_sortie_wave() {
    if (!Trouver_ligne_courante(composant::source_wave)) {
        return;
    }
    // Both channels get volume_wave, which Regler_volume holds at 100: the volume steps act on the
    // speakers' line, not on this one.
    Visiter_ligne(id_ligne, nombre_controles, [this](const Info_controle& controle) {
        if (controle.type == type_controle::muet) {
            Sauver(sauve_muet_wave, controle);
            primitives_.Ecrire_muet(controle.identifiant, 0);
        } else if (controle.type == type_controle::volume) {
            Sauver(sauve_volume_wave, controle);
            Ecrire_pourcentages(controle, volume_wave, volume_wave);
        }
    });
}

} // namespace okavire
