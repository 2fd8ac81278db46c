#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/plateforme/touches_virtuelles.h"

// The voice's clips and the speech codes that choose them, in one list from which every
// other table of the program is made: the codes' names, the clips' load order, the sound
// bank's table from codes to clips, which typed characters and key-downs are spoken, and the
// accented letters' codes.
//
// Each row is a clip, in the order the clips are read at start-up:
//   PAROLE(name, speech code, clip file stem, where the code comes from, the typed byte or
//          the virtual key it comes from)
//   CLIP(name, clip file stem): a clip the editor plays by name only.
// A code comes from a typed character (a small letter is spoken as its capital, and the
// accented letters take their code page 437 numbers, as the voice numbers them), from a
// key-down, or, for the correction, from Backspace typed when nothing waits to be said.
// The codes' values are those the voice and the saved behaviour rest on: they never change.
#define OKAVIRE_CLIPS(PAROLE, CLIP)                                                                \
    CLIP(rien, "RIEN")                                                                             \
    PAROLE(chiffre_0, '0', "0", caractere, '0')                                                    \
    PAROLE(chiffre_1, '1', "1", caractere, '1')                                                    \
    PAROLE(chiffre_2, '2', "2", caractere, '2')                                                    \
    PAROLE(chiffre_3, '3', "3", caractere, '3')                                                    \
    PAROLE(chiffre_4, '4', "4", caractere, '4')                                                    \
    PAROLE(chiffre_5, '5', "5", caractere, '5')                                                    \
    PAROLE(chiffre_6, '6', "6", caractere, '6')                                                    \
    PAROLE(chiffre_7, '7', "7", caractere, '7')                                                    \
    PAROLE(chiffre_8, '8', "8", caractere, '8')                                                    \
    PAROLE(chiffre_9, '9', "9", caractere, '9')                                                    \
    PAROLE(lettre_a, 'A', "A", caractere, 'A')                                                     \
    PAROLE(lettre_b, 'B', "B", caractere, 'B')                                                     \
    PAROLE(lettre_c, 'C', "C", caractere, 'C')                                                     \
    PAROLE(lettre_d, 'D', "D", caractere, 'D')                                                     \
    PAROLE(lettre_e, 'E', "E", caractere, 'E')                                                     \
    PAROLE(lettre_f, 'F', "F", caractere, 'F')                                                     \
    PAROLE(lettre_g, 'G', "G", caractere, 'G')                                                     \
    PAROLE(lettre_h, 'H', "H", caractere, 'H')                                                     \
    PAROLE(lettre_i, 'I', "I", caractere, 'I')                                                     \
    PAROLE(lettre_j, 'J', "J", caractere, 'J')                                                     \
    PAROLE(lettre_k, 'K', "K", caractere, 'K')                                                     \
    PAROLE(lettre_l, 'L', "L", caractere, 'L')                                                     \
    PAROLE(lettre_m, 'M', "M", caractere, 'M')                                                     \
    PAROLE(lettre_n, 'N', "N", caractere, 'N')                                                     \
    PAROLE(lettre_o, 'O', "O", caractere, 'O')                                                     \
    PAROLE(lettre_p, 'P', "P", caractere, 'P')                                                     \
    PAROLE(lettre_q, 'Q', "Q", caractere, 'Q')                                                     \
    PAROLE(lettre_r, 'R', "R", caractere, 'R')                                                     \
    PAROLE(lettre_s, 'S', "S", caractere, 'S')                                                     \
    PAROLE(lettre_t, 'T', "T", caractere, 'T')                                                     \
    PAROLE(lettre_u, 'U', "U", caractere, 'U')                                                     \
    PAROLE(lettre_v, 'V', "V", caractere, 'V')                                                     \
    PAROLE(lettre_w, 'W', "W", caractere, 'W')                                                     \
    PAROLE(lettre_x, 'X', "X", caractere, 'X')                                                     \
    PAROLE(lettre_y, 'Y', "Y", caractere, 'Y')                                                     \
    PAROLE(lettre_z, 'Z', "Z", caractere, 'Z')                                                     \
    PAROLE(egal, '=', "EGAL", caractere, '=')                                                      \
    PAROLE(deux_points, ':', "DEUX_POINTS", caractere, ':')                                        \
    PAROLE(espace, ' ', "ESPACE", caractere, ' ')                                                  \
    PAROLE(superieur, '>', "SUPERIEUR", caractere, '>')                                            \
    PAROLE(inferieur, '<', "INFERIEUR", caractere, '<')                                            \
    PAROLE(ligne, 13, "LIGNE", caractere, 13)                                                      \
    PAROLE(point, '.', "POINT", caractere, '.')                                                    \
    PAROLE(virgule, ',', "VIRGULE", caractere, ',')                                                \
    PAROLE(guillemets, '\"', "GUILLEMETS", caractere, '\"')                                        \
    PAROLE(plus, '+', "PLUS", caractere, '+')                                                      \
    PAROLE(moins, '-', "MOINS", caractere, '-')                                                    \
    PAROLE(fois, '*', "FOIS", caractere, '*')                                                      \
    PAROLE(divise, '/', "DIVISE", caractere, '/')                                                  \
    PAROLE(interrogation, '?', "INTERROGATION", caractere, '?')                                    \
    PAROLE(apostrophe, '\'', "APOSTROPHE", caractere, '\'')                                        \
    PAROLE(parenthese_ouvrante, '(', "(", caractere, '(')                                          \
    PAROLE(parenthese_fermante, ')', ")", caractere, ')')                                          \
    PAROLE(exclamation, '!', "!", caractere, '!')                                                  \
    PAROLE(arobase, '@', "@", caractere, '@')                                                      \
    PAROLE(dollar, '$', "$", caractere, '$')                                                       \
    PAROLE(point_virgule, ';', ";", caractere, ';')                                                \
    PAROLE(crochet_ouvrant, '[', "CRO_OUVERT", caractere, '[')                                     \
    PAROLE(crochet_fermant, ']', "CRO_FERME", caractere, ']')                                      \
    PAROLE(accolade_ouvrante, '{', "ALT_123", caractere, '{')                                      \
    PAROLE(accolade_fermante, '}', "ALT_125", caractere, '}')                                      \
    PAROLE(correction, 126, "CORRECTION", correction, touche::retour_arriere)                      \
    PAROLE(suppression, 246, "SUPPRESSION", touche, touche::suppr)                                 \
    PAROLE(f1, 1, "F1", touche, touche::Fonction(1))                                               \
    PAROLE(f2, 2, "F2", touche, touche::Fonction(2))                                               \
    PAROLE(f3, 3, "F3", touche, touche::Fonction(3))                                               \
    PAROLE(f4, 4, "F4", touche, touche::Fonction(4))                                               \
    PAROLE(f5, 5, "F5", touche, touche::Fonction(5))                                               \
    PAROLE(f6, 6, "F6", touche, touche::Fonction(6))                                               \
    PAROLE(f7, 7, "F7", touche, touche::Fonction(7))                                               \
    PAROLE(f8, 8, "F8", touche, touche::Fonction(8))                                               \
    PAROLE(f9, 9, "F9", touche, touche::Fonction(9))                                               \
    PAROLE(f10, 10, "F10", touche, touche::Fonction(10))                                           \
    PAROLE(f11, 11, "F11", touche, touche::Fonction(11))                                           \
    PAROLE(f12, 12, "F12", touche, touche::Fonction(12))                                           \
    PAROLE(echap, 27, "ECHAP", caractere, 27)                                                      \
    CLIP(abandon, "ABANDON")                                                                       \
    PAROLE(page_haut, 233, "PAGE_HAU", touche, touche::page_haut)                                  \
    PAROLE(page_bas, 234, "PAGE_BAS", touche, touche::page_bas)                                    \
    PAROLE(debut, 236, "DEBUT", touche, touche::debut)                                             \
    PAROLE(fin, 235, "FIN", touche, touche::fin)                                                   \
    PAROLE(fleche_gauche, 237, "FL_GAUCH", touche, touche::gauche)                                 \
    PAROLE(fleche_droite, 239, "FL_DROIT", touche, touche::droite)                                 \
    PAROLE(fleche_haut, 238, "FL_HAUT", touche, touche::haut)                                      \
    PAROLE(fleche_bas, 240, "FL_BAS", touche, touche::bas)                                         \
    PAROLE(alt, 218, "ALT", touche, touche::alt)                                                   \
    PAROLE(controle, 217, "CONTROLE", touche, touche::ctrl)                                        \
    PAROLE(shift, 216, "SHIFT", touche, touche::shift)                                             \
    PAROLE(e_aigu, 130, "E_AIGU", caractere, 0xE9)                                                 \
    PAROLE(e_grave, 138, "E_GRAVE", caractere, 0xE8)                                               \
    PAROLE(e_trema, 137, "E_TREMA", caractere, 0xEB)                                               \
    PAROLE(e_chapeau, 136, "E_CHAPEAU", caractere, 0xEA)                                           \
    PAROLE(c_cedille, 135, "C_CEDILLE", caractere, 0xE7)                                           \
    PAROLE(a_accent, 133, "A_ACCENT", caractere, 0xE0)                                             \
    PAROLE(a_chapeau, 131, "A_CHAPEAU", caractere, 0xE2)                                           \
    PAROLE(u_accent, 151, "U_ACCENT", caractere, 0xF9)                                             \
    PAROLE(u_chapeau, 150, "U_CHAPEAU", caractere, 0xFB)                                           \
    PAROLE(o_chapeau, 147, "O_CHAPEAU", caractere, 0xF4)                                           \
    PAROLE(i_chapeau, 140, "I_CHAPEAU", caractere, 0xEE)                                           \
    PAROLE(i_trema, 139, "I_TREMA", caractere, 0xEF)                                               \
    PAROLE(majuscules, 220, "MAJUSCULES", touche, touche::verrou_majuscules)                       \
    CLIP(minuscules, "MINUSCULES")                                                                 \
    CLIP(position_dans_ligne, "POSITION_DANS_LIGNE")                                               \
    CLIP(nombre_de_caracteres, "NB_DE_CARACTERES")                                                 \
    CLIP(numero_de_ligne, "NUMERO_DE_LIGNE")                                                       \
    CLIP(fin_du_texte, "FIN_DU_TEXTE")                                                             \
    PAROLE(son, 222, "SON", touche, touche::volume)                                                \
    CLIP(effacement_du_texte, "EFFACEMENT_DU_TEXTE")

namespace okavire {

// Where a speech code comes from.
enum class Origine : std::uint8_t {
    caractere,  // a typed character (code page 1252 byte)
    touche,     // a key-down (virtual key)
    correction, // Backspace typed when nothing waits to be said
    aucune,     // a clip played by name only
};

// The speech codes, by name.
namespace code_parole {
#define OKAVIRE_CODE(nom, code, ...) inline constexpr std::uint8_t nom = code;
#define OKAVIRE_SANS_CODE(...)
OKAVIRE_CLIPS(OKAVIRE_CODE, OKAVIRE_SANS_CODE)
#undef OKAVIRE_CODE
#undef OKAVIRE_SANS_CODE
// What the speech queue gives when it is empty, and what a 255 byte read from the text
// gives: nothing is said.
inline constexpr std::uint8_t rien_a_dire = 255;
} // namespace code_parole

// The clips, by name, numbered in load order.
enum class Clip : std::uint8_t {
#define OKAVIRE_CLIP(nom, ...) nom,
    OKAVIRE_CLIPS(OKAVIRE_CLIP, OKAVIRE_CLIP)
#undef OKAVIRE_CLIP
};

// One row of the list.
struct Fiche_clip {
    Clip clip;
    std::string_view fichier; // the clip's file, "A.PHO"
    std::optional<std::uint8_t> code;
    Origine origine;
    std::uint16_t source; // the typed byte or the virtual key the code comes from
};

inline constexpr Fiche_clip fiches_clips[] = {
#define OKAVIRE_PAROLE(nom, code, fichier, origine, source)                                        \
    {Clip::nom, fichier ".PHO", code, Origine::origine, source},
#define OKAVIRE_PAR_NOM(nom, fichier) {Clip::nom, fichier ".PHO", std::nullopt, Origine::aucune, 0},
    OKAVIRE_CLIPS(OKAVIRE_PAROLE, OKAVIRE_PAR_NOM)
#undef OKAVIRE_PAROLE
#undef OKAVIRE_PAR_NOM
};

inline constexpr std::size_t nombre_clips = std::size(fiches_clips);

constexpr const Fiche_clip& Fiche(Clip clip) {
    return fiches_clips[static_cast<std::size_t>(clip)];
}

// The code of a key-down that is spoken (the function keys, the modifiers, the movement
// keys, Delete and the volume key), or none for a key the editor does not speak.
std::optional<std::uint8_t> Code_de_touche(std::uint16_t virtuelle);
// Whether a typed character is spoken.
bool Caractere_parle(std::uint8_t octet);
// The speech code of a byte as typed or read: an accented letter's own code, or the byte.
std::uint8_t Code_accent(std::uint8_t octet);
// A small letter's code is its capital's.
constexpr std::uint8_t Code_de_capitale(std::uint8_t code) {
    return code >= 'a' && code <= 'z' ? static_cast<std::uint8_t>(code - 'a' + 'A') : code;
}
// The clip of a speech code, or none: such a code is spoken with silence.
std::optional<Clip> Clip_du_code(std::uint8_t code);

// Whether a row is an accented letter: a typed character whose code is not its own byte.
constexpr bool Est_accent(const Fiche_clip& fiche) {
    return fiche.origine == Origine::caractere && fiche.code && *fiche.code != fiche.source;
}

// The accented letters' codes run from e_aigu to u_accent; reading counts every code of
// that range as a small letter, those between the accents' own codes included.
struct Etendue_codes {
    std::uint8_t premier = 255;
    std::uint8_t dernier = 0;
};
inline constexpr Etendue_codes codes_accents = [] {
    Etendue_codes etendue;
    for (const Fiche_clip& fiche : fiches_clips) {
        if (Est_accent(fiche)) {
            etendue.premier = std::min(etendue.premier, *fiche.code);
            etendue.dernier = std::max(etendue.dernier, *fiche.code);
        }
    }
    return etendue;
}();
constexpr bool Est_code_accent(std::uint8_t code) {
    return code >= codes_accents.premier && code <= codes_accents.dernier;
}
// The movement keys' codes, Page Up to Down arrow.
constexpr bool Est_code_deplacement(std::uint8_t code) {
    return code >= code_parole::page_haut && code <= code_parole::fleche_bas;
}
constexpr bool Est_code_fonction(std::uint8_t code) {
    return code >= code_parole::f1 && code <= code_parole::f12;
}

} // namespace okavire
