#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/codage/sauts_de_ligne.h"

namespace okavire {

// The text's characters with a gap at the place of the last edit: typing at one place
// moves only the characters typed, never the rest of the text. The characters in one
// piece are asked for rarely (a save, a copy, a view that wants them all) and close the
// gap until the next edit.
class Texte_a_trou {
  public:
    std::size_t Longueur() const { return caracteres_.size() - taille_trou_; }
    char32_t operator[](std::size_t position) const {
        return caracteres_[position < debut_trou_ ? position : position + taille_trou_];
    }
    // How many characters the line break that starts at the position takes (2 for CR LF,
    // 1 for LF alone), 0 where none starts.
    std::size_t Longueur_saut(std::size_t position) const {
        return okavire::Longueur_saut(*this, Longueur(), position);
    }

    void Tout_remplacer(std::u32string caracteres);
    // `retires` characters at `debut` give way to `caracteres`.
    void Remplacer(std::size_t debut, std::size_t retires, std::u32string_view caracteres);
    // The whole text in one piece; valid until the next edit.
    const std::u32string& Contigu() const;

  private:
    void Deplacer_trou(std::size_t position) const;
    void Agrandir_trou(std::size_t taille);

    // The characters before the gap, the gap, the characters after it.
    mutable std::u32string caracteres_;
    mutable std::size_t debut_trou_ = 0;
    mutable std::size_t taille_trou_ = 0;
};

} // namespace okavire
