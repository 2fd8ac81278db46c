#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace okavire {

// The text's bytes with a gap at the place of the last edit: typing at one place moves
// only the bytes typed, never the rest of the text. The bytes in one piece are asked for
// rarely (a save, a copy, a view that wants them all) and close the gap until the next
// edit.
class Texte_a_trou {
  public:
    std::size_t Longueur() const { return octets_.size() - taille_trou_; }
    char operator[](std::size_t position) const {
        return octets_[position < debut_trou_ ? position : position + taille_trou_];
    }
    // Whether a line break (13, 10) starts at the position.
    bool Saut_de_ligne_a(std::size_t position) const {
        return position + 1 < Longueur() && (*this)[position] == '\r' &&
               (*this)[position + 1] == '\n';
    }

    void Tout_remplacer(std::string octets);
    // `retires` bytes at `debut` give way to `octets`.
    void Remplacer(std::size_t debut, std::size_t retires, std::string_view octets);
    // The whole text in one piece; valid until the next edit.
    const std::string& Contigu() const;

  private:
    void Deplacer_trou(std::size_t position) const;
    void Agrandir_trou(std::size_t taille);

    // The bytes before the gap, the gap, the bytes after it.
    mutable std::string octets_;
    mutable std::size_t debut_trou_ = 0;
    mutable std::size_t taille_trou_ = 0;
};

} // namespace okavire
