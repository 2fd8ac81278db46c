/*
 * Copies the journal lines that begin with a prefix, so the result outlives Effacer; an empty
 * prefix keeps every line.
 */
#include "simulation/journal.h"

namespace okavire::simulation {

std::vector<std::string> Journal::Filtrer(std::string_view prefixe) const {
    std::vector<std::string> retenues;
    for (const auto& ligne : lignes_) {
        if (ligne.starts_with(prefixe)) {
            retenues.push_back(ligne);
        }
    }
    return retenues;
}

} // namespace okavire::simulation
