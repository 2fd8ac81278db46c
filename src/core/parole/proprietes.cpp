#include "core/editeur/editeur.h"

namespace okavire {
namespace {

struct Position_texte {
    std::int32_t ligne = 1;
    std::int32_t colonne = 1;
};

// The line and the place in the line that F12 speaks. The count starts after the text's
// first character and runs up to the character after the caret (the end of the text
// counting as one), so a line break just after the caret is already counted.
Position_texte Calculer_position(const std::string& texte, std::size_t curseur) {
    if (curseur == 0) {
        return {};
    }
    Position_texte position{1, 0};
    for (std::size_t i = 1; i <= curseur; ++i) {
        const char c = i < texte.size() ? texte[i] : '\0';
        ++position.colonne;
        if (c == '\r') {
            ++position.ligne;
        }
        if (c == '\n') {
            position.colonne = 0;
        }
    }
    return position;
}

} // namespace

void Editeur::Dire_proprietes() {
    const std::string& texte = Memo2.Texte();
    etat.longueur_texte = static_cast<std::int32_t>(texte.size());
    // The caret's place is the selection's start, whichever way the selection was made.
    const std::size_t curseur = Memo2.Debut_selection();
    etat.position_curseur = static_cast<std::int32_t>(curseur) + 1;
    const Position_texte position = Calculer_position(texte, curseur);
    etat.colonne = position.colonne;

    Jouer_clip("NB_DE_CARACTERES.PHO");
    Dire_nombre(std::to_string(etat.longueur_texte));
    haut_parleur.Attendre(500);
    Jouer_clip("NUMERO_DE_LIGNE.PHO");
    Dire_nombre(std::to_string(position.ligne));
    haut_parleur.Attendre(500);
    Jouer_clip("POSITION_DANS_LIGNE.PHO");
    Dire_nombre(std::to_string(etat.colonne));
}

void Editeur::Dire_nombre(const std::string& texte) {
    for (const char chiffre : texte) {
        if (chiffre >= '0' && chiffre <= '9') {
            Jouer_clip(std::string(1, chiffre) + ".PHO");
        }
    }
}

} // namespace okavire
