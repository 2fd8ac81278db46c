#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace okavire::fuzz {

// The fuzzer's bytes read one decision at a time; once they are spent every read gives 0,
// so that a short input still makes a whole, if plain, run.
class Lecteur_octets {
  public:
    Lecteur_octets(const std::uint8_t* donnees, std::size_t taille) : octets_(donnees, taille) {}

    bool Fini() const { return position_ >= octets_.size(); }
    std::uint8_t Octet() { return Fini() ? 0 : octets_[position_++]; }
    // A choice among `nombre` (at least 1).
    std::size_t Choix(std::size_t nombre) { return Octet() % nombre; }
    bool Oui() { return (Octet() & 1) != 0; }
    std::uint16_t Mot() {
        const std::uint16_t haut = Octet();
        return static_cast<std::uint16_t>(haut << 8 | Octet());
    }
    // Up to `maximum` bytes, the first read telling how many.
    std::string Chaine(std::size_t maximum) {
        std::string chaine(Choix(maximum + 1), '\0');
        for (char& c : chaine) {
            c = static_cast<char>(Octet());
        }
        return chaine;
    }

  private:
    std::span<const std::uint8_t> octets_;
    std::size_t position_ = 0;
};

} // namespace okavire::fuzz
