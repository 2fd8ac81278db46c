/*
 * Keeps a text in one string with a movable gap of unused characters. A replacement moves the gap
 * to the edit, lets it swallow the removed characters, then fills its front with the new ones.
 * Contigu closes the gap, so the next insertion has to open one again.
 */
#include "core/zone_texte/texte_a_trou.h"

#include <algorithm>
#include <utility>

namespace okavire {

namespace {
// Room opened at a time: enough for a burst of typing before the gap grows again.
constexpr std::size_t trou_minimal = 4096;
} // namespace

void Texte_a_trou::Tout_remplacer(std::u32string caracteres) {
    caracteres_ = std::move(caracteres);
    debut_trou_ = caracteres_.size();
    taille_trou_ = 0;
}

void Texte_a_trou::Remplacer(std::size_t debut, std::size_t retires,
                             std::u32string_view caracteres) {
    Deplacer_trou(debut);
    // The removed characters directly follow the gap, so widening it drops them: a gap of 10, with
    // 3 removed and 5 added, becomes 13, then 8.
    taille_trou_ += retires;
    if (taille_trou_ < caracteres.size()) {
        Agrandir_trou(std::max(caracteres.size(), trou_minimal));
    }
    caracteres.copy(caracteres_.data() + debut_trou_, caracteres.size());
    debut_trou_ += caracteres.size();
    taille_trou_ -= caracteres.size();
}

const std::u32string& Texte_a_trou::Contigu() const {
    caracteres_.erase(debut_trou_, taille_trou_);
    debut_trou_ = caracteres_.size();
    taille_trou_ = 0;
    return caracteres_;
}

// Moves the characters between the gap and the position across the gap.
void Texte_a_trou::Deplacer_trou(std::size_t position) const {
    char32_t* const caracteres = caracteres_.data();
    if (position < debut_trou_) {
        // Source and destination may overlap, so a move to the right copies from the end.
        std::copy_backward(caracteres + position, caracteres + debut_trou_,
                           caracteres + debut_trou_ + taille_trou_);
    } else {
        std::copy(caracteres + debut_trou_ + taille_trou_, caracteres + position + taille_trou_,
                  caracteres + debut_trou_);
    }
    debut_trou_ = position;
}

void Texte_a_trou::Agrandir_trou(std::size_t taille) {
    caracteres_.insert(debut_trou_ + taille_trou_, taille, U'\0');
    taille_trou_ += taille;
}

} // namespace okavire
