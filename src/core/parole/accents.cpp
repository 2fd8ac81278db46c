#include "core/parole/accents.h"

#include <utility>

namespace okavire {

std::uint8_t Code_accent(std::uint8_t caractere) {
    // No output is an input of another row, so a code changes at most once.
    static constexpr std::pair<std::uint8_t, std::uint8_t> table[] = {
        {233, 130}, {234, 136}, {235, 137}, {232, 138}, {231, 135}, {226, 131},
        {224, 133}, {249, 151}, {251, 150}, {244, 147}, {238, 140}, {239, 139}};
    for (const auto& [tape, parle] : table) {
        if (caractere == tape) {
            return parle;
        }
    }
    return caractere;
}

} // namespace okavire
