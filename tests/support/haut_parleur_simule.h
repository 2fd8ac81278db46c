#pragma once

#include "core/haut_parleur/fonctions_haut_parleur.h"
#include "simulation/journal.h"
#include "simulation/materiel_simule.h"

namespace okavire::support {

// The alarm tone on the simulated platform, on the family with a tone service: each tone is
// a "tone" line of the journal.
struct Haut_parleur_simule {
    explicit Haut_parleur_simule(simulation::Journal& journal) : bip{journal}, ports{journal} {}

    simulation::Version_simulee version;
    simulation::Bip_simule bip;
    simulation::Ports_simules ports;
    simulation::Horloge_simulee horloge;
    Fonctions_haut_parleur haut_parleur{version, bip, ports, horloge};
};

} // namespace okavire::support
