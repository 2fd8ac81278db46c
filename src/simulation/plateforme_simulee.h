/*
 * Bundles one instance of each simulated backend with the Plateforme built from them, so a test
 * passes a single object to the code it exercises and then drives or inspects each backend through
 * its field.
 */
#pragma once

#include "core/plateforme/plateforme.h"
#include "simulation/interface_simulee.h"
#include "simulation/journal.h"
#include "simulation/materiel_simule.h"
#include "simulation/mixer_simule.h"
#include "simulation/wave_simule.h"

namespace okavire::simulation {

// The whole simulated platform: one simulated backend per interface, all writing into the
// same journal.
struct Plateforme_simulee {
    // Must come before the backends: members are built in declaration order, and the ones below
    // are handed this journal.
    Journal journal;
    Etiquettes_simulees etiquettes{journal};
    Boite_simulee boite{journal};
    Minuterie_simulee minuterie{journal};
    Fenetre_simulee fenetre{journal};
    Vue_texte_simulee vue_texte{journal};
    Mesure_fixe mesure;
    Horloge_simulee horloge;
    Version_simulee version;
    Bip_simule bip{journal};
    Ports_simules ports{journal};
    Ecran_veille_simule ecran_veille{journal};
    Imprimante_simulee imprimante{journal};
    Peripherique_wave_simule wave{journal};
    Mixer_simule mixer{journal};

    // Stays last because it is built from the members above, in the order Plateforme takes them.
    Plateforme plateforme{etiquettes, boite, minuterie, fenetre,      vue_texte,  mesure, horloge,
                          version,    bip,   ports,     ecran_veille, imprimante, wave,   mixer};
};

} // namespace okavire::simulation
