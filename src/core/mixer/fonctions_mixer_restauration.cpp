// Giving the card back as the first set-up found it. Values never saved are written as
// they stand from the start: mutes off and list items off.
#include "core/mixer/fonctions_mixer.h"

namespace okavire {

// Two kinds of restore alternate here. The Restaurer methods walk a line's controls again, while
// Remettre writes straight to a saved identifier and needs no line. Nothing saved is cleared, so a
// second call writes the same values again.
void Fonctions_mixer::Restaurer_mixer() {
    if (mixer_actif == 0) {
        return;
    }
    std::uint16_t nombre = 0;
    primitives_.Nombre_mixers(nombre);
    if (nombre == 0) {
        return;
    }
    primitives_.Allouer_structures();
    Restaurer_enregistrement();
    Remettre(sauve_volume_source);
    Restaurer_haut_parleurs();
    Remettre(sauve_volume_hp);
    Remettre(sauve_basses);
    Remettre(sauve_aigus);
    Restaurer_sortie_wave();
    Remettre(sauve_volume_wave);
    Restaurer_muet(sauve_muet_entree);
    Restaurer_muet(sauve_muet_autre_entree);
    Remettre(sauve_volume_entree);
    primitives_.Liberer_structures();
}

// The recording level goes back to 0.
void Fonctions_mixer::Restaurer_enregistrement() {
    if (!Trouver_ligne_courante(composant::destination_enregistrement)) {
        return;
    }
    Visiter_ligne(id_ligne, nombre_controles, [this](const Info_controle& controle) {
        if (controle.type == type_controle::nombre_non_signe) {
            Ecrire_pourcentages(controle, 0, 0);
        } else if (controle.type == type_controle::liste_mixage ||
                   controle.type == type_controle::liste_choix) {
            Remettre_elements(controle, sauve_elements_enregistrement);
        }
    });
}

void Fonctions_mixer::Restaurer_haut_parleurs() {
    if (!Trouver_ligne_courante(composant::destination_haut_parleurs)) {
        return;
    }
    Visiter_ligne(id_ligne, nombre_controles, [this](const Info_controle& controle) {
        if (controle.type == type_controle::liste_mixage) {
            Remettre_elements(controle, sauve_elements_hp);
        } else if (controle.type == type_controle::muet) {
            // The one saved byte goes to each mute control visited on the line.
            primitives_.Ecrire_muet(controle.identifiant, sauve_muet_hp.valeur);
        }
    });
}

void Fonctions_mixer::Restaurer_sortie_wave() {
    if (!Trouver_ligne_courante(composant::source_wave)) {
        return;
    }
    Visiter_ligne(id_ligne, nombre_controles, [this](const Info_controle& controle) {
        if (controle.type == type_controle::muet) {
            primitives_.Ecrire_muet(controle.identifiant, sauve_muet_wave.valeur);
        }
    });
}

// The input's line is found again by the identifier and control count saved with it.
void Fonctions_mixer::Restaurer_muet(const Muet_sauve& sauve) {
    if (sauve.present != 1) {
        return;
    }
    // Uses the saved line rather than id_ligne, which by now describes the last line searched.
    // Capturing sauve by reference works because Visiter_ligne runs the rule before it returns and
    // does not keep it.
    Visiter_ligne(sauve.id_ligne, sauve.nombre_controles,
                  [this, &sauve](const Info_controle& controle) {
                      if (controle.type == type_controle::muet) {
                          primitives_.Ecrire_muet(controle.identifiant, sauve.valeur);
                      }
                  });
}

void Fonctions_mixer::Remettre(const Reglage_sauve& sauve) {
    // An entry that was never saved has no identifier to write to, so it is skipped. The saved
    // values are the control's own, and go back without the percentage conversion.
    if (sauve.present == 1) {
        primitives_.Remettre_volume(sauve.identifiant, sauve.canaux, sauve.valeur_1,
                                    sauve.valeur_2);
    }
}

void Fonctions_mixer::Remettre_elements(const Info_controle& liste, const Elements_sauves& sauve) {
    // The same test as in Allumer_elements_haut_parleurs, so that a list left alone by the set-up
    // is left alone here too.
    if (!Liste_tient(liste)) {
        return;
    }
    // Each write sends the slots of the whole list, so the early ones still carry older words for
    // the items not yet reached. The last write settles it: for saved values 1, 0, 1 the third
    // call sends 1, 0, 1.
    for (std::uint32_t i = 1; i <= liste.elements; ++i) {
        primitives_.Ecrire_element(liste.identifiant, i, liste.uniforme, liste.elements,
                                   sauve.valeurs[i - 1]);
    }
}

} // namespace okavire
