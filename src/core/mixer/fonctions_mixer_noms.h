#pragma once

#include <cstddef>
#include <string_view>

namespace okavire {

// Whether the character at that position of a line's short name is the given capital
// letter, in either case. A name too short has no such letter.
inline bool Lettre_est(std::string_view nom, std::size_t position, char capitale) {
    if (position >= nom.size()) {
        return false;
    }
    const char lettre = nom[position];
    return lettre == capitale || lettre == capitale - 'A' + 'a';
}

} // namespace okavire
