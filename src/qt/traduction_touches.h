#pragma once

#include <QString>
#include <Qt>
#include <cstdint>
#include <string>

namespace okavire::qt {

// A key press as the editor receives it: its key-down's virtual key, then the characters
// (code page 1252 bytes) that the key types, usually one or none.
struct Touche_traduite {
    std::uint16_t touche_virtuelle = 0;
    std::string caracteres;

    bool operator==(const Touche_traduite&) const = default;
};

// The virtual key of a Qt key code (the French keyboard's numbering).
std::uint16_t Touche_virtuelle(int cle_qt);

// A key press: Qt's key code, the text it types and the modifiers held.
Touche_traduite Traduire_touche(int cle_qt, const QString& texte,
                                Qt::KeyboardModifiers modificateurs);

// The code page 1252 bytes of typed text (an input method's commit): characters the code
// page cannot hold and control characters are not typed.
std::string Octets_tapes(const QString& texte);

} // namespace okavire::qt
