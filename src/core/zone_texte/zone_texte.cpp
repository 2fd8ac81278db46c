/*
 * Applies edits to the text and keeps the caret, selection, wrapped lines and scroll position in
 * step. Insertions and deletions go through Remplacer_caracteres, which changes the text and its
 * lines together, while replacing the whole text re-wraps all of it. Both then end in
 * Apres_modification, which must come last because scrolling to the caret looks up its line.
 */
#include "core/zone_texte/zone_texte.h"

#include <algorithm>
#include <utility>

#include "core/codage/cp1252.h"

namespace okavire {

namespace {
constexpr std::uint8_t retour_arriere = 8;
constexpr std::uint8_t touche_entree = 13;
constexpr std::uint8_t echappement = 27;
} // namespace

Zone_texte::Zone_texte(const Mesure_texte& mesure, int largeur, int hauteur)
    : mesure_(mesure), largeur_(largeur), hauteur_(hauteur), largeurs_(mesure) {}

void Zone_texte::Remplacer_texte(std::u32string texte, Fin_de_ligne fin_de_ligne) {
    fin_de_ligne_ = fin_de_ligne;
    Remplacer_texte(std::move(texte));
}

void Zone_texte::Remplacer_texte(std::u32string texte) {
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
    // Drops the pixel column kept for vertical moves, so the next one starts from the new caret.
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
    case touche_entree:
        Inserer(Sequence_saut(fin_de_ligne_));
        return;
    default:
        const char32_t unicode = Caractere_cp1252(caractere);
        Inserer(std::u32string_view(&unicode, 1));
    }
}

void Zone_texte::Inserer(std::u32string_view caracteres) {
    const std::size_t debut = Debut_selection();
    const std::size_t remplaces = Fin_selection() - debut;
    // The selection's characters count as freed: at a limit of 10 with 10 characters, 2 of them
    // selected, inserting 2 passes and 3 is refused. A refusal also leaves the selection as it
    // was.
    if (limite_ && texte_.Longueur() - remplaces + caracteres.size() > *limite_) {
        return;
    }
    Remplacer_caracteres(debut, remplaces, caracteres);
    Apres_modification(debut + caracteres.size());
}

// The lines up to the edit are cut first, so that it re-wraps from the lines around it
// and learns their blanks.
void Zone_texte::Remplacer_caracteres(std::size_t debut, std::size_t retires,
                                      std::u32string_view caracteres) {
    Couper_jusqu_a_position(debut + retires);
    texte_.Remplacer(debut, retires, caracteres);
    // The line table still counts in the old text's characters, and both lengths are needed to
    // translate: with 5 removed and 2 inserted, new position 20 was 23.
    Recouper_autour(debut, retires, caracteres.size());
}

void Zone_texte::Effacer(std::size_t debut, std::size_t fin) {
    if (debut == fin) {
        return;
    }
    Remplacer_caracteres(debut, fin - debut, {});
    Apres_modification(debut);
}

void Zone_texte::Effacer_arriere() {
    if (ancre_ != curseur_) {
        Effacer(Debut_selection(), Fin_selection());
    } else {
        // After a CR LF at 3 and 4, the caret at 5 gives the range 3 to 5, so both characters go.
        // At the text's start the range is empty and Effacer does nothing.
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

// A deletion may join a lone CR and an LF into one line break: the caret is normalised
// against the new text.
void Zone_texte::Apres_modification(std::size_t curseur) {
    x_voulu_.reset();
    // Deleting the letter between CR at 0 and LF at 2 leaves position 1 inside the new break, so
    // the caret goes to 0.
    curseur_ = Normaliser(curseur);
    ancre_ = curseur_;
    Suivre_curseur();
}

} // namespace okavire
