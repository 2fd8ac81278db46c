/*
 * Turns a Qt key event into what the editor expects: a virtual-key number and the bytes typed. The
 * number comes from ranges for function keys, letters and digits, then from a table. The bytes
 * come from the key itself where Qt's text would not do, and otherwise from that text, converted
 * character by character to the code page.
 */
#include "qt/traduction_touches.h"

#include <QList>
#include <optional>

#include "core/codage/cp1252.h"
#include "core/plateforme/touches_virtuelles.h"

namespace okavire::qt {
namespace {

// The characters that keys type without giving text of their own.
constexpr char saut_de_ligne = 10;    // Ctrl with Enter
constexpr char effacement_mot = 127;  // Ctrl with Backspace
// Ctrl with A: 65 - 64 = 1; with Z: 90 - 64 = 26.
constexpr int decalage_controle = 64; // Ctrl with a letter: its control code
constexpr char32_t premier_imprimable = 32;
constexpr char32_t suppression = 127;
constexpr char32_t premier_controle_c1 = 0x80;
constexpr char32_t dernier_controle_c1 = 0x9F;

struct Correspondance {
    int cle_qt;
    std::uint16_t touche_virtuelle;
};

// Searched in order, first match wins. Several Qt keys may share one number, as Tab and Backtab
// do, since Qt reports Shift with Tab as a key of its own.
constexpr Correspondance correspondances[] = {
    {Qt::Key_Backspace, touche::retour_arriere},
    {Qt::Key_Tab, touche::tabulation},
    {Qt::Key_Backtab, touche::tabulation},
    {Qt::Key_Return, touche::entree},
    {Qt::Key_Enter, touche::entree},
    {Qt::Key_Shift, touche::shift},
    {Qt::Key_Control, touche::ctrl},
    {Qt::Key_Alt, touche::alt},
    {Qt::Key_AltGr, touche::alt_droit},
    {Qt::Key_Pause, touche::pause},
    {Qt::Key_CapsLock, touche::verrou_majuscules},
    {Qt::Key_Escape, touche::echap},
    {Qt::Key_Space, touche::espace},
    {Qt::Key_PageUp, touche::page_haut},
    {Qt::Key_PageDown, touche::page_bas},
    {Qt::Key_End, touche::fin},
    {Qt::Key_Home, touche::debut},
    {Qt::Key_Left, touche::gauche},
    {Qt::Key_Up, touche::haut},
    {Qt::Key_Right, touche::droite},
    {Qt::Key_Down, touche::bas},
    {Qt::Key_Print, touche::imprime_ecran},
    {Qt::Key_Insert, touche::inser},
    {Qt::Key_Delete, touche::suppr},
    {Qt::Key_Meta, touche::windows_gauche},
    {Qt::Key_Super_L, touche::windows_gauche},
    {Qt::Key_Menu, touche::applications},
    {Qt::Key_NumLock, touche::verrou_numerique},
    {Qt::Key_ScrollLock, touche::verrou_defilement},
    {Qt::Key_twosuperior, touche::volume},
};

// The byte of one character, when the code page holds it as a printable character.
std::optional<char> Octet_imprimable(char32_t point) {
    // Control codes are refused here, as the keys that type them are handled by
    // `Caracteres_de_la_cle`.
    if (point < premier_imprimable || point == suppression ||
        (point >= premier_controle_c1 && point <= dernier_controle_c1)) {
        return std::nullopt;
    }
    // Converted there and back: a character the code page lacks does not return as itself, so it
    // is dropped rather than typed as a substitute.
    const std::string octet = Depuis_utf8(QString::fromUcs4(&point, 1).toStdString());
    const std::string retour = Vers_utf8(octet);
    if (octet.size() != 1 || QString::fromStdString(retour) != QString::fromUcs4(&point, 1)) {
        return std::nullopt;
    }
    return octet[0];
}

// The character of a key whose text is not what the editor expects, if any.
std::optional<std::string> Caracteres_de_la_cle(int cle_qt, Qt::KeyboardModifiers modificateurs) {
    const bool ctrl = modificateurs.testFlag(Qt::ControlModifier);
    switch (cle_qt) {
    // These keys come before the modifier tests, so they keep their character even with Alt held.
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return std::string(1, ctrl ? saut_de_ligne : static_cast<char>(touche::entree));
    case Qt::Key_Backspace:
        return std::string(1, ctrl ? effacement_mot : static_cast<char>(touche::retour_arriere));
    case Qt::Key_Escape:
        return std::string(1, static_cast<char>(touche::echap));
    case Qt::Key_Tab:
        return std::string(1, static_cast<char>(touche::tabulation));
    default:
        break;
    }
    // An empty string is an answer, "this key types nothing", and stops the caller from using Qt's
    // text; Ctrl with a digit ends here.
    if (ctrl) {
        const bool lettre = cle_qt >= Qt::Key_A && cle_qt <= Qt::Key_Z;
        return lettre ? std::string(1, static_cast<char>(cle_qt - decalage_controle))
                      : std::string();
    }
    if (modificateurs.testFlag(Qt::AltModifier)) {
        return std::string();
    }
    // No value, unlike an empty string, sends the caller to the text Qt gave.
    return std::nullopt;
}

} // namespace

std::uint16_t Touche_virtuelle(int cle_qt) {
    if (cle_qt >= Qt::Key_F1 && cle_qt <= Qt::Key_F24) {
        // Both series are consecutive, so F5 is `touche::f1` + 4.
        return static_cast<std::uint16_t>(touche::f1 + (cle_qt - Qt::Key_F1));
    }
    // Qt numbers these keys by their ASCII codes, A as 65 and 0 as 48, which are also their
    // virtual-key numbers.
    if ((cle_qt >= Qt::Key_A && cle_qt <= Qt::Key_Z) ||
        (cle_qt >= Qt::Key_0 && cle_qt <= Qt::Key_9)) {
        return static_cast<std::uint16_t>(cle_qt);
    }
    for (const Correspondance& correspondance : correspondances) {
        if (correspondance.cle_qt == cle_qt) {
            return correspondance.touche_virtuelle;
        }
    }
    // A key without a number can still type: its characters are worked out separately.
    return touche::sans_numero;
}

Touche_traduite Traduire_touche(int cle_qt, const QString& texte,
                                Qt::KeyboardModifiers modificateurs) {
    Touche_traduite traduite{Touche_virtuelle(cle_qt), {}};
    const std::optional<std::string> caracteres = Caracteres_de_la_cle(cle_qt, modificateurs);
    traduite.caracteres = caracteres ? *caracteres : Octets_tapes(texte);
    return traduite;
}

std::string Octets_tapes(const QString& texte) {
    std::string octets;
    // Read as whole code points, so a surrogate pair counts as one character. Each is judged
    // alone: an unprintable one is skipped and the rest kept, and the result may be empty.
    for (const char32_t point : texte.toUcs4()) {
        if (const std::optional<char> octet = Octet_imprimable(point)) {
            octets += *octet;
        }
    }
    return octets;
}

} // namespace okavire::qt
