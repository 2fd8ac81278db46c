#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace okavire {

// One line as the text area displays it: a run of the text's characters, without the line
// break (CR LF, or LF alone) that may end it.
// Lengths in 32 bits keep a line in 16 bytes: a text of many short lines (a load of 1 MB
// of line breaks makes half a million) is wrapped and held in half the memory.
struct Ligne_affichee {
    std::size_t debut = 0;
    std::uint32_t longueur = 0;
    // The blanks that end the line; the character after it is no blank. An edit learns from them
    // where a run of blanks ends without reading it again.
    std::uint32_t blancs_finaux = 0;

    friend bool operator==(const Ligne_affichee&, const Ligne_affichee&) = default;
};

// The lines of a text, in order, kept so that an edit replaces a few of them without
// touching the others: the lines before the last edit hold their start, the lines after it
// their distance to the text's end, which an edit before them leaves unchanged. Moving from
// one place of edit to another costs the lines between the two.
//
// An edit whose lines do not fall back into step with the old ones (a key in a long word
// with no blank moves every line after it) may leave the lines after it to be cut later,
// when they are shown or counted: the table then knows where they start, and keeps the old
// lines that may follow them. Each old line is still the line that starts where it starts,
// since the characters after the edit are the same: the lines cut later rejoin them at the
// first start they share.
class Table_des_lignes {
  public:
    Table_des_lignes() : avant_{Ligne_affichee{}} {}

    // Every line of a text of `taille` characters.
    void Tout_remplacer(std::vector<Ligne_affichee> lignes, std::size_t taille);
    // The lines from `premiere` to before `fin` give way to `nouvelles`, whose starts are in
    // the edited text, now of `taille` characters. With `reprise`, the lines from that position
    // are left to be cut and the lines from `fin` kept to rejoin them; if lines were left to
    // be cut already, `fin` is the number of known lines, and they stay to be rejoined.
    void Remplacer(std::size_t premiere, std::size_t fin,
                   const std::vector<Ligne_affichee>& nouvelles, std::size_t taille,
                   std::optional<std::size_t> reprise = std::nullopt);
    // The lines from `premiere` to the text's end give way to `nouvelles`.
    void Remplacer_la_fin(std::size_t premiere, const std::vector<Ligne_affichee>& nouvelles,
                          std::size_t taille);

    // Where the lines left to be cut start, if some are.
    std::optional<std::size_t> Reprise() const;
    // The line cut at Reprise(); `suivante` is the next line's start, or npos after the
    // text's last line.
    void Prolonger(Ligne_affichee ligne, std::size_t suivante);

    // The lines known, in order from the text's start: all of them when none is left to be
    // cut.
    std::size_t Connues() const { return avant_.size() + apres_.size() - a_rejoindre_; }
    // A known line.
    Ligne_affichee operator[](std::size_t rang) const;
    // The last known line starting at or before the position, which lies before Reprise().
    std::size_t Ligne_de(std::size_t position) const;

  private:
    void Placer_coupure(std::size_t rang);
    std::size_t Debut_apres(std::size_t rang_apres) const;

    std::size_t taille_ = 0;
    // The lines before the place of the last edit, their starts from the text's start.
    std::vector<Ligne_affichee> avant_;
    // The lines after it, last line first, their starts counted back from the text's end.
    std::vector<Ligne_affichee> apres_;
    // The lines left to be cut: their start counted back from the text's end, and how many
    // of the lines after (the first ones of `apres_`) wait to be rejoined.
    std::optional<std::size_t> reprise_depuis_fin_;
    std::size_t a_rejoindre_ = 0;
};

} // namespace okavire
