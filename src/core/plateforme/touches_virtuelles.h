#pragma once

#include <cstdint>

// The virtual-key numbers that the window framework gives each key-down, as the editor
// knows them: the function keys, the modifiers, the movement keys, Delete and the key
// above Tab of the French keyboard (the one left of 1). Every part of the program names
// them from here.
namespace okavire::touche {

inline constexpr std::uint16_t retour_arriere = 8;
inline constexpr std::uint16_t tabulation = 9;
inline constexpr std::uint16_t entree = 13;
inline constexpr std::uint16_t shift = 16;
inline constexpr std::uint16_t ctrl = 17;
inline constexpr std::uint16_t alt = 18;
inline constexpr std::uint16_t pause = 19;
inline constexpr std::uint16_t verrou_majuscules = 20;
inline constexpr std::uint16_t echap = 27;
inline constexpr std::uint16_t espace = 32;
inline constexpr std::uint16_t page_haut = 33;
inline constexpr std::uint16_t page_bas = 34;
inline constexpr std::uint16_t fin = 35;
inline constexpr std::uint16_t debut = 36;
inline constexpr std::uint16_t gauche = 37;
inline constexpr std::uint16_t haut = 38;
inline constexpr std::uint16_t droite = 39;
inline constexpr std::uint16_t bas = 40;
inline constexpr std::uint16_t imprime_ecran = 44;
inline constexpr std::uint16_t inser = 45;
inline constexpr std::uint16_t suppr = 46;
// Digits and letters are their ASCII capitals: '0' to '9' are 48 to 57, 'A' to 'Z' 65 to 90.
inline constexpr std::uint16_t chiffre_0 = 48;
inline constexpr std::uint16_t lettre_a = 65;
inline constexpr std::uint16_t f1 = 112;
inline constexpr std::uint16_t f12 = 123;
inline constexpr std::uint16_t f24 = 135;
inline constexpr std::uint16_t windows_gauche = 91;
inline constexpr std::uint16_t applications = 93;
inline constexpr std::uint16_t verrou_numerique = 144;
inline constexpr std::uint16_t verrou_defilement = 145;
// The right Alt key of the French keyboard (AltGr), told apart from Alt.
inline constexpr std::uint16_t alt_droit = 165;
// The key above Tab (left of 1) of the French keyboard: it steps the volume.
inline constexpr std::uint16_t volume = 222;
// A key the numbering does not name (signs, dead keys): the editor consumes it unread.
inline constexpr std::uint16_t sans_numero = 255;

// The virtual key of function key F1 to F12.
constexpr std::uint16_t Fonction(int numero) {
    return static_cast<std::uint16_t>(f1 + numero - 1);
}

} // namespace okavire::touche
