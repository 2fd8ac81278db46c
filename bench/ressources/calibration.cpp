// Prints how long the start-up's wait calibration takes on this machine with the real
// clock, so that the start-up figure can be read beside it: the calibration counts for a
// fixed time and then times its own loop, and no start-up can be shorter.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "core/haut_parleur/fonctions_haut_parleur.h"
#include "linux/systeme/horloge_monotone.h"
#include "simulation/materiel_simule.h"

namespace {

constexpr int mesures = 5;

double Duree_calibration_ms(okavire::Fonctions_haut_parleur& haut_parleur) {
    const auto debut = std::chrono::steady_clock::now();
    haut_parleur.Calibrer_attente();
    const std::chrono::duration<double, std::milli> duree =
        std::chrono::steady_clock::now() - debut;
    return duree.count();
}

} // namespace

int main() {
    okavire::simulation::Journal journal;
    okavire::simulation::Version_simulee version;
    okavire::simulation::Bip_simule bip{journal};
    okavire::simulation::Ports_simules ports{journal};
    okavire::systeme::Horloge_monotone horloge;
    okavire::Fonctions_haut_parleur haut_parleur(version, bip, ports, horloge);
    std::vector<double> durees;
    for (int fois = 0; fois < mesures; ++fois) {
        durees.push_back(Duree_calibration_ms(haut_parleur));
    }
    std::sort(durees.begin(), durees.end());
    std::printf("%.1f %.1f %.1f\n", durees.front(), durees[durees.size() / 2], durees.back());
    return 0;
}
