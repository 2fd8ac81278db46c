// The inputs muted while the editor speaks: the handled input (line input or microphone),
// found by its type or by its name among the speakers' sources, and the other input.
#include "core/mixer/fonctions_mixer.h"
#include "core/mixer/fonctions_mixer_noms.h"

namespace okavire {

void Fonctions_mixer::Sauver(Muet_sauve& sauve, const Info_controle& controle) {
    if (sauve.a_sauver != 1) {
        return;
    }
    sauve.present = 1;
    sauve.id_ligne = id_ligne;
    sauve.nombre_controles = nombre_controles;
    primitives_.Lire_muet(controle.identifiant, sauve.valeur);
    sauve.a_sauver = 0;
}

void Fonctions_mixer::Regler_entree() {
    const std::uint32_t type =
        Entree_est_micro() ? composant::source_microphone : composant::source_ligne;
    if (!Trouver_ligne_courante(type)) {
        Chercher_entree_par_nom();
        return;
    }
    Visiter_ligne(id_ligne, nombre_controles,
                  [this](const Info_controle& controle) { Regler_entree_trouvee(controle); });
}

// A card may show its line input or microphone only as an auxiliary source of the speakers,
// named "Line-In" or "Mic". Every such source is handled.
void Fonctions_mixer::Chercher_entree_par_nom() {
    primitives_.Trouver_haut_parleurs(destination_hp_, sources_hp_);
    if (primitives_.Dernier_resultat() != 0) {
        return;
    }
    const char premiere = Entree_est_micro() ? 'M' : 'L';
    const std::uint32_t sources = sources_hp_;
    for (std::uint32_t source = 0; source < sources; ++source) {
        primitives_.Lire_source(destination_hp_, source, nombre_controles, type_source_, id_ligne,
                                nom_source_);
        if (primitives_.Dernier_resultat() != 0 || type_source_ != composant::source_auxiliaire ||
            !Lettre_est(nom_source_, 0, premiere) || !Lettre_est(nom_source_, 1, 'I')) {
            continue;
        }
        Visiter_ligne(id_ligne, nombre_controles,
                      [this](const Info_controle& controle) { Regler_entree_trouvee(controle); });
    }
}

void Fonctions_mixer::Regler_entree_trouvee(const Info_controle& controle) {
    if (controle.type == type_controle::muet) {
        Sauver(sauve_muet_entree, controle);
        primitives_.Ecrire_muet(controle.identifiant, 1);
    } else if (controle.type == type_controle::volume) {
        Sauver(sauve_volume_entree, controle);
        Ecrire_pourcentages(controle, volume_entree_gauche, volume_entree_droit);
    }
}

void Fonctions_mixer::Regler_autre_entree() {
    const std::uint32_t type =
        Entree_est_micro() ? composant::source_ligne : composant::source_microphone;
    if (!Trouver_ligne_courante(type)) {
        return;
    }
    Visiter_ligne(id_ligne, nombre_controles, [this](const Info_controle& controle) {
        if (controle.type == type_controle::muet) {
            Sauver(sauve_muet_autre_entree, controle);
            primitives_.Ecrire_muet(controle.identifiant, 1);
        }
    });
}

} // namespace okavire
