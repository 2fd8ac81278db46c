#include "linux/mixer/composants_alsa.h"

#include <array>
#include <utility>

#include "core/plateforme/peripherique_mixer.h"

namespace okavire::systeme {
namespace {

// The compact disc source, a type the volume unit never looks for.
constexpr std::uint32_t source_disque_compact = 0x1005;

constexpr std::array<std::pair<std::string_view, std::uint32_t>, 5> types_par_nom = {{
    {"PCM", composant::source_wave},
    {"Wave", composant::source_wave},
    {"Line", composant::source_ligne},
    {"Mic", composant::source_microphone},
    {"CD", source_disque_compact},
}};

} // namespace

std::uint32_t Type_source(std::string_view nom) {
    for (const auto& [nom_connu, type] : types_par_nom) {
        if (nom == nom_connu) {
            return type;
        }
    }
    return composant::source_auxiliaire;
}

} // namespace okavire::systeme
