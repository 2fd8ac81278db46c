#include "core/zone_texte/texte_a_trou.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace okavire {

namespace {
// Room opened at a time: enough for a burst of typing before the gap grows again.
constexpr std::size_t trou_minimal = 4096;
} // namespace

void Texte_a_trou::Tout_remplacer(std::string octets) {
    octets_ = std::move(octets);
    debut_trou_ = octets_.size();
    taille_trou_ = 0;
}

void Texte_a_trou::Remplacer(std::size_t debut, std::size_t retires, std::string_view octets) {
    Deplacer_trou(debut);
    taille_trou_ += retires;
    if (taille_trou_ < octets.size()) {
        Agrandir_trou(std::max(octets.size(), trou_minimal));
    }
    octets.copy(octets_.data() + debut_trou_, octets.size());
    debut_trou_ += octets.size();
    taille_trou_ -= octets.size();
}

const std::string& Texte_a_trou::Contigu() const {
    octets_.erase(debut_trou_, taille_trou_);
    debut_trou_ = octets_.size();
    taille_trou_ = 0;
    return octets_;
}

// Moves the bytes between the gap and the position across the gap.
void Texte_a_trou::Deplacer_trou(std::size_t position) const {
    char* const octets = octets_.data();
    if (position < debut_trou_) {
        std::memmove(octets + position + taille_trou_, octets + position, debut_trou_ - position);
    } else {
        std::memmove(octets + debut_trou_, octets + debut_trou_ + taille_trou_,
                     position - debut_trou_);
    }
    debut_trou_ = position;
}

void Texte_a_trou::Agrandir_trou(std::size_t taille) {
    octets_.insert(debut_trou_ + taille_trou_, taille, '\0');
    taille_trou_ += taille;
}

} // namespace okavire
