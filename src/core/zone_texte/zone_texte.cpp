/*
 * Turns received characters into edits of the text and keeps the wrapped lines, caret and
 * selection in step with it. Insertions and deletions both go through `Remplacer_octets`, which
 * changes the bytes and re-wraps around them, and then `Apres_modification`, which places the
 * caret. Replacing the whole text re-wraps everything instead.
 */
#include "core/zone_texte/zone_texte.h"

#include <algorithm>
#include <utility>

namespace okavire {

namespace {
constexpr std::uint8_t retour_arriere = 8;
constexpr std::uint8_t retour_chariot = 13;
constexpr std::uint8_t echappement = 27;
constexpr std::string_view saut_de_ligne = "\r\n";
} // namespace

Zone_texte::Zone_texte(const Mesure_texte& mesure, int largeur, int hauteur)
    : mesure_(mesure), largeur_(largeur), hauteur_(hauteur) {}

void Zone_texte::Remplacer_texte(std::string texte) {
    texte_.Tout_remplacer(std::move(texte));
    premiere_visible_ = 0;
    Recouper();
    Apres_modification(0);
}

std::size_t Zone_texte::Position_curseur() const {
    return curseur_;
}

void Zone_texte::Placer_curseur(std::size_t position) {
    Selectionner(position, position);
}

void Zone_texte::Selectionner(std::size_t ancre, std::size_t curseur) {
    // A caret placed directly ends a run of vertical moves, so the next one must not aim at the
    // old pixel position.
    x_voulu_.reset();
    ancre_ = Normaliser(ancre);
    curseur_ = Normaliser(curseur);
    Suivre_curseur();
}

std::size_t Zone_texte::Debut_selection() const {
    return std::min(ancre_, curseur_);
}

std::size_t Zone_texte::Fin_selection() const {
    return std::max(ancre_, curseur_);
}

void Zone_texte::Recevoir_caractere(std::uint8_t caractere) {
    switch (caractere) {
    case 0:
    case echappement:
        return;
    case retour_arriere:
        Effacer_arriere();
        return;
    case retour_chariot:
        Inserer(saut_de_ligne);
        return;
    // A received 10 also lands here and goes in as a single byte, not as a line break.
    default:
        const char octet = static_cast<char>(caractere);
        Inserer(std::string_view(&octet, 1));
    }
}

void Zone_texte::Inserer(std::string_view octets) {
    const std::size_t debut = Debut_selection();
    const std::size_t remplaces = Fin_selection() - debut;
    // The selection's bytes are discounted first: with a limit of 10, a full text with 3 bytes
    // selected accepts 2 more. A refusal leaves the selection and caret as they were.
    if (limite_ && texte_.Longueur() - remplaces + octets.size() > *limite_) {
        return;
    }
    Remplacer_octets(debut, remplaces, octets);
    Apres_modification(debut + octets.size());
}

// The lines up to the edit are cut first, so that it re-wraps from the lines around it
// and learns their blanks.
void Zone_texte::Remplacer_octets(std::size_t debut, std::size_t retires, std::string_view octets) {
    // `debut + retires` is a position in the old text, so this cannot follow the change of bytes.
    Couper_jusqu_a_position(debut + retires);
    texte_.Remplacer(debut, retires, octets);
    Recouper_autour(debut, retires, octets.size());
}

void Zone_texte::Effacer(std::size_t debut, std::size_t fin) {
    // Nothing to delete: the pixel position kept for vertical moves survives too.
    if (debut == fin) {
        return;
    }
    Remplacer_octets(debut, fin - debut, {});
    Apres_modification(debut);
}

void Zone_texte::Effacer_arriere() {
    if (ancre_ != curseur_) {
        Effacer(Debut_selection(), Fin_selection());
    } else {
        Effacer(Precedent(curseur_), curseur_);
    }
}

void Zone_texte::Effacer_avant() {
    if (ancre_ != curseur_) {
        Effacer(Debut_selection(), Fin_selection());
    } else {
        Effacer(curseur_, Suivant(curseur_));
    }
}

// A deletion may join a lone 13 and a lone 10 into a line break: the caret is
// normalised against the new text.
void Zone_texte::Apres_modification(std::size_t curseur) {
    x_voulu_.reset();
    curseur_ = Normaliser(curseur);
    // The anchor copies the normalised caret, not the argument, so the selection is empty even
    // when normalising moved the caret.
    ancre_ = curseur_;
    Suivre_curseur();
}

} // namespace okavire
