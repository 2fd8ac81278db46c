#pragma once

#include <array>
#include <unordered_map>

#include "core/plateforme/vue_texte.h"

namespace okavire {

// The width of each character in the text area's font, measured once: a line's width is
// the sum of its characters' widths, which keeps a wrap linear in the paragraph's size.
// The first 256 characters, those of French texts, are measured all at once; any other
// character the first time it is asked for.
class Largeurs_caracteres {
  public:
    explicit Largeurs_caracteres(const Mesure_texte& mesure) : mesure_(mesure) {}

    int operator()(char32_t caractere) const {
        if (caractere < courants_.size()) {
            Mesurer_courants();
            return courants_[caractere];
        }
        return Autre(caractere);
    }

  private:
    void Mesurer_courants() const;
    int Autre(char32_t caractere) const;

    const Mesure_texte& mesure_;
    mutable std::array<int, 256> courants_{};
    mutable bool courants_mesures_ = false;
    mutable std::unordered_map<char32_t, int> autres_;
};

} // namespace okavire
