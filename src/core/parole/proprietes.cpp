#include "core/parole/proprietes.h"

#include "core/codage/sauts_de_ligne.h"

namespace okavire {
namespace {

struct Position_texte {
    std::int32_t ligne = 1;
    std::int32_t colonne = 1;
};

// The line and the place in the line that F12 speaks. The count starts after the text's
// first character and runs up to the character after the caret (the end of the text
// counting as one), so a line break just after the caret is already counted: a CR adds a
// line, an LF starts the column again. A line break of LF alone counts as a CR LF would,
// so that a text gives the same line and column whatever its kind of line break.
Position_texte Calculer_position(std::u32string_view texte, std::size_t curseur) {
    if (curseur == 0) {
        return {};
    }
    Position_texte position{1, 0};
    for (std::size_t i = 1; i <= curseur; ++i) {
        const char32_t c = i < texte.size() ? texte[i] : U'\0';
        const bool lf_seul = Longueur_saut(texte, texte.size(), i) == 1;
        ++position.colonne;
        if (c == retour_chariot || lf_seul) {
            ++position.ligne;
        }
        // The caret never sits inside a CR LF: before an LF alone, only its CR is counted.
        if (c == saut_de_ligne && (!lf_seul || i < curseur)) {
            position.colonne = 0;
        }
    }
    return position;
}

} // namespace

void Proprietes::Dire_proprietes() {
    // As many characters as the text's file holds: a line break counts two in a CR LF text,
    // one in a text of LF alone.
    const std::u32string& texte = zone_texte_.Texte();
    const auto longueur_texte =
        static_cast<std::int32_t>(Longueur_en_fichier(texte, zone_texte_.Fin_de_ligne_du_texte()));
    // The caret's place is the selection's start, whichever way the selection was made.
    const Position_texte position = Calculer_position(texte, zone_texte_.Debut_selection());

    annonceur_.Jouer_clip(Clip::nombre_de_caracteres);
    Dire_nombre(longueur_texte);
    haut_parleur_.Attendre(500);
    annonceur_.Jouer_clip(Clip::numero_de_ligne);
    Dire_nombre(position.ligne);
    haut_parleur_.Attendre(500);
    annonceur_.Jouer_clip(Clip::position_dans_ligne);
    Dire_nombre(position.colonne);
}

// Each digit's clip is the one its typed character is spoken with.
void Proprietes::Dire_nombre(std::int32_t nombre) {
    for (const char chiffre : std::to_string(nombre)) {
        if (chiffre >= '0' && chiffre <= '9') {
            annonceur_.Jouer_clip(*Clip_du_code(static_cast<std::uint8_t>(chiffre)));
        }
    }
}

} // namespace okavire
