/*
 * Fixes the place, size, captions and fonts of everything the window shows, as compile-time
 * constants in one coordinate system whose origin is the client area's top-left corner. The help
 * and identity labels fill a left column, and the text area and the giant label share a right
 * column starting at x = 344. The window code reads these values once while building its widgets.
 * Since the window has a fixed size, nothing is recomputed later except the labels' font size, so
 * a rectangle changed here must still fit beside its neighbours.
 */
#pragma once

#include <QRect>
#include <array>

#include "core/zone_texte/zone_texte.h"

namespace okavire::qt {

// The window's layout, in pixels of its client area.
namespace disposition {

inline constexpr const char* titre = "L'OKAVIRE";
// The window is fixed at this size, so what lies beyond it is cut: the giant label runs from y =
// 104 to 521 and shows only down to 434.
inline constexpr int largeur_client = 636;
inline constexpr int hauteur_client = 434;

inline constexpr QRect zone_texte{344, 0, largeur_zone_texte, hauteur_zone_texte};
inline constexpr QRect gros_caractere{344, 104, 281, 417};
// In pixels, unlike the size in points of the other labels, so the giant character does not grow
// with the screen's resolution.
inline constexpr int hauteur_police_gros_caractere = 320;
inline constexpr const char* police_gros_caractere = "Liberation Mono";
inline constexpr const char* police = "Liberation Sans";
// The upper limit: the labels' font is only ever shrunk from this size until the captions fit.
inline constexpr int taille_police_points = 8;

// The identity labels, then the help labels, one under the other at the left.
inline constexpr int gauche_etiquettes = 8;
// From x = 8 the labels end at 337, 7 pixels short of the right column.
inline constexpr int largeur_etiquettes = 329;
inline constexpr int hauteur_etiquettes = 13;
inline constexpr int pas_etiquettes = 16;
// The 24 help labels go down from here by `pas_etiquettes`: the last starts at 48 + 23 * 16 = 416
// and ends at 429, inside the 434 pixels. A 25th would start at 432 and be cut.
inline constexpr int haut_premiere_aide = 48;
inline constexpr std::array<int, 3> hauts_identite = {0, 16, 32};
// The identity labels show blanks until the editor fills them.
inline constexpr std::array<int, 3> blancs_identite = {102, 96, 96};

// A label of blanks, sized to its caption, over the giant label's top.
inline constexpr QRect etiquette_vide{344, 144, 288, hauteur_etiquettes};
// These blanks count when the font is fitted: 96 of them in 288 pixels leave 3 pixels for each.
inline constexpr int blancs_etiquette_vide = 96;

struct Aide {
    const char* legende; // UTF-8
    bool italique;
};

// The help texts, top to bottom, exactly as written (blanks included).
inline constexpr std::array<Aide, 24> aides = {{
    {"F1: charge le fichier \"AIDE.TXT\" en mode \"lecture\" (voir F7 et  F8)", false},
    {"F2: sauve le texte courant dans le fichier  \"TEXTE.TXT\" du répertoire", false},
    {"      courant. La précédente version du texte est sauvegardée dans le  ", false},
    {"      le fichier \"TEXTE.PAS\" du même répertoire", false},
    {"F3: charge le texte à partir du fichier \"TEXTE.TXT\" précédent", false},
    {"F4: charge le texte à partir du fichier \"TEXTE.PAS\" précédent", false},
    {"F5: sauve le texte courant dans les fichiers \"TEXTE.TXT\" et", false},
    {"      \"TEXTE.PAS\" sur une disquette placée dans le lecteur A: ", false},
    {"F6: charge le texte à partir du fichier \"TEXTE.TXT\" de la disquette ", false},
    {"F7: représente le mode \"standard\"  où les touches de déplacement ", false},
    {"      sont épelées contrairement au mode \"lecture\"", false},
    {"F8: représente le mode \"lecture\" (des caractères sous le curseur)", false},
    {"F9: charge le nom de la mantisse du fichier courant à partir du fichier ", true},
    {"    \"FICHIER.FIC\". Initialement le nom de cette mantisse est \"TEXTE\"", true},
    {"F10: sauve le nom de la mantisse dans le fichier \"FICHIER.FIC\"", true},
    {"F11: imprime le texte affiché", false},
    {"F12: fournit les propriétés du texte et la position du curseur", false},
    {"Touche <Majuscules> (verrou): passe le texte en mode \"Majuscule\" ", false},
    {"Touche <Shift>: repasse en mode \"Minuscule\". L'appui d'une touche", false},
    {"             de caractère et de <Shift> met cette lettre en majuscule", false},
    {"Touche <Alt>: empèche la prononciation de la touche <SHIFT>", false},
    {"Touche notée \"2\" au-dessus de la tabulation: régle le volume sonore", false},
    {"Touche <Echap> frappée 2 fois: efface le texte", false},
    {"Touche <Echap> frappée 3 fois: pour quitter le logiciel", false},
}};

} // namespace disposition
} // namespace okavire::qt
