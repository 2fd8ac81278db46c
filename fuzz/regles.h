#pragma once

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/zone_texte/zone_texte.h"

namespace okavire::fuzz {

// Stops the run on a broken rule, naming it, so that the fuzzer keeps the input that broke it.
inline void Exiger(bool condition, const char* regle) {
    if (!condition) {
        std::fprintf(stderr, "broken rule: %s\n", regle);
        std::abort();
    }
}

inline bool Entre_13_et_10(std::u32string_view texte, std::size_t position) {
    return position > 0 && position < texte.size() && texte[position - 1] == U'\r' &&
           texte[position] == U'\n';
}

// The first rule the caret and the selection of a text area break, or null: both inside the
// text, never between the 13 and 10 of a line break, the selection in order.
inline const char* Regle_positions_rompue(const Zone_texte& zone) {
    const std::u32string& texte = zone.Texte();
    for (const std::size_t position :
         {zone.Position_curseur(), zone.Debut_selection(), zone.Fin_selection()}) {
        if (position > texte.size()) {
            return "the caret and the selection inside the text";
        }
        if (Entre_13_et_10(texte, position)) {
            return "never between the 13 and 10 of a line break";
        }
    }
    return zone.Debut_selection() <= zone.Fin_selection() ? nullptr : "the selection in order";
}

} // namespace okavire::fuzz
