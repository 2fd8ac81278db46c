// The recording destination: its level, the one input switched on in its list, and the
// volume of that input.
#include <string>

#include "core/mixer/fonctions_mixer.h"
#include "core/mixer/fonctions_mixer_noms.h"

namespace okavire {
namespace {

bool Est_liste(std::uint32_t type) {
    return type == type_controle::liste_mixage || type == type_controle::liste_choix;
}

} // namespace

void Fonctions_mixer::Regler_enregistrement() {
    if (!Trouver_ligne_courante(composant::destination_enregistrement)) {
        return;
    }
    Visiter_ligne(id_ligne, nombre_controles, [this](const Info_controle& controle) {
        if (controle.type == type_controle::nombre_non_signe) {
            Ecrire_pourcentages(controle, niveau_enregistrement, niveau_enregistrement);
        } else if (Est_liste(controle.type)) {
            Choisir_source(controle);
        }
    });
}

// Switches on the items that stand for the handled input and off all the others; the last
// one switched on is remembered.
void Fonctions_mixer::Choisir_source(const Info_controle& liste) {
    if (!Liste_tient(liste)) {
        return;
    }
    primitives_.Lire_noms_elements(liste.identifiant, liste.elements, liste.uniforme, id_elements);
    const bool ligne_vue = Sauver_elements_enregistrement(liste);
    for (std::uint32_t i = 1; i <= liste.elements; ++i) {
        const bool choisi = Element_choisi(id_elements[i - 1], ligne_vue);
        primitives_.Ecrire_element(liste.identifiant, i, liste.uniforme, liste.elements,
                                   choisi ? 1 : 0);
        if (choisi) {
            source_memorisee = 1;
            id_source_choisie = id_elements[i - 1];
        }
    }
}

// Saves the items' values the first time, and tells whether one of the items is a line
// input proper.
bool Fonctions_mixer::Sauver_elements_enregistrement(const Info_controle& liste) {
    bool ligne_vue = false;
    for (std::uint32_t i = 1; i <= liste.elements; ++i) {
        if (sauve_elements_enregistrement.a_sauver == 1) {
            primitives_.Lire_element(liste.identifiant, i, liste.uniforme, liste.elements,
                                     sauve_elements_enregistrement.valeurs[i - 1]);
        }
        std::uint32_t type = 0;
        std::uint32_t nombre = 0;
        std::string nom;
        primitives_.Lire_type_ligne(id_elements[i - 1], type, nombre, nom);
        if (!Entree_est_micro() && type == composant::source_ligne) {
            ligne_vue = true;
        }
    }
    sauve_elements_enregistrement.a_sauver = 0;
    return ligne_vue;
}

// The microphone is known by its type. The line input is known by its type when the list
// has one; otherwise by a name beginning with L, for an auxiliary source or a name
// beginning with "Li".
bool Fonctions_mixer::Element_choisi(std::uint32_t id, bool ligne_vue) {
    std::uint32_t type = 0;
    std::uint32_t nombre = 0;
    std::string nom;
    primitives_.Lire_type_ligne(id, type, nombre, nom);
    if (Entree_est_micro()) {
        return type == composant::source_microphone;
    }
    if (ligne_vue) {
        return type == composant::source_ligne;
    }
    return Lettre_est(nom, 0, 'L') &&
           (type == composant::source_auxiliaire || Lettre_est(nom, 1, 'I'));
}

// The input remembered by this run or an earlier one gets its recording volume.
void Fonctions_mixer::Regler_source_enregistrement() {
    if (source_memorisee != 1) {
        return;
    }
    primitives_.Lire_ligne(id_source_choisie, nombre_controles, ligne_trouvee);
    if (ligne_trouvee != 1) {
        return;
    }
    Visiter_ligne(id_source_choisie, nombre_controles, [this](const Info_controle& controle) {
        if (controle.type == type_controle::volume) {
            Sauver(sauve_volume_source, controle);
            Ecrire_pourcentages(controle, volume_entree_gauche, volume_entree_droit);
        }
    });
}

} // namespace okavire
