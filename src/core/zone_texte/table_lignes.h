#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace okavire {

// One line as the text area displays it: a run of the text's bytes, without the line
// break (13, 10) that may end it.
// Lengths in 32 bits keep a line in 16 bytes: a text of many short lines (a load of 1 MB
// of line breaks makes half a million) is wrapped and held in half the memory.
struct Ligne_affichee {
    std::size_t debut = 0;
    std::uint32_t longueur = 0;
    // The blanks that end the line; the byte after it is no blank. An edit learns from them
    // where a run of blanks ends without reading it again.
    std::uint32_t blancs_finaux = 0;

    friend bool operator==(const Ligne_affichee&, const Ligne_affichee&) = default;
};

// The lines of a text, in order, kept so that an edit replaces a few of them without
// touching the others: the lines before the last edit hold their start, the lines after it
// their distance to the text's end, which an edit before them leaves unchanged. Moving from
// one place of edit to another costs the lines between the two.
class Table_des_lignes {
  public:
    Table_des_lignes() : avant_{Ligne_affichee{}} {}

    // Every line of a text of `taille` bytes.
    void Tout_remplacer(std::vector<Ligne_affichee> lignes, std::size_t taille);
    // The lines from `premiere` to before `fin` give way to `nouvelles`, whose starts are in
    // the edited text, now of `taille` bytes.
    void Remplacer(std::size_t premiere, std::size_t fin,
                   const std::vector<Ligne_affichee>& nouvelles, std::size_t taille);

    std::size_t Nombre() const { return avant_.size() + apres_.size(); }
    Ligne_affichee operator[](std::size_t rang) const;
    // The last line starting at or before the position.
    std::size_t Ligne_de(std::size_t position) const;

  private:
    void Placer_coupure(std::size_t rang);

    std::size_t taille_ = 0;
    // The lines before the place of the last edit, their starts from the text's start.
    std::vector<Ligne_affichee> avant_;
    // The lines after it, last line first, their starts counted back from the text's end.
    std::vector<Ligne_affichee> apres_;
};

} // namespace okavire
