/*
 * Checks how a Qt key, its text and its modifiers become the virtual key number and the code page
 * bytes that the editor receives. A table of cases goes through the full translation; two more
 * tests take the function key numbers and the conversion of composed text on their own. No window
 * or session is built, so the cases do not depend on each other.
 */
#include "qt/traduction_touches.h"

#include <gtest/gtest.h>

#include "core/plateforme/touches_virtuelles.h"

namespace okavire::qt {
namespace {

// One key as Qt reports it and the pair expected from it. The expected text may differ from Qt's:
// Ctrl+Z without text must still give "\x1a", which is 90 - 64 = 26, while Alt+A with the text "a"
// must give none. An empty expected text means that the key produces no character.
struct Cas {
    const char* nom;
    int cle;
    QString texte;
    // Modifiers act on the character and leave the key number alone: Return is 13 with "\r", and
    // with Ctrl it is still 13, but with "\n".
    Qt::KeyboardModifiers modificateurs;
    Touche_traduite attendu;
};

const Qt::KeyboardModifiers aucun = Qt::NoModifier;

// What Qt delivers under the French layout, and what the editor must receive.
const Cas cas[] = {
    {"lettre", Qt::Key_A, "a", aucun, {touche::lettre_a, "a"}},
    {"capitale", Qt::Key_A, "A", Qt::ShiftModifier, {touche::lettre_a, "A"}},
    {"e aigu", Qt::Key_Eacute, "é", aucun, {touche::sans_numero, "\xE9"}},
    {"c cedille", Qt::Key_Ccedilla, "ç", aucun, {touche::sans_numero, "\xE7"}},
    {"chiffre", Qt::Key_1, "1", Qt::ShiftModifier, {49, "1"}},
    {"F1", Qt::Key_F1, "", aucun, {112, ""}},
    {"F12", Qt::Key_F12, "", aucun, {123, ""}},
    {"Shift", Qt::Key_Shift, "", Qt::ShiftModifier, {16, ""}},
    {"Ctrl", Qt::Key_Control, "", Qt::ControlModifier, {17, ""}},
    {"Alt", Qt::Key_Alt, "", Qt::AltModifier, {18, ""}},
    {"AltGr", Qt::Key_AltGr, "", aucun, {touche::alt_droit, ""}},
    {"verrou majuscules", Qt::Key_CapsLock, "", aucun, {20, ""}},
    {"page haut", Qt::Key_PageUp, "", aucun, {33, ""}},
    {"page bas", Qt::Key_PageDown, "", aucun, {34, ""}},
    {"fin", Qt::Key_End, "", aucun, {35, ""}},
    {"debut", Qt::Key_Home, "", aucun, {36, ""}},
    {"gauche", Qt::Key_Left, "", aucun, {37, ""}},
    {"haut", Qt::Key_Up, "", aucun, {38, ""}},
    {"droite", Qt::Key_Right, "", aucun, {39, ""}},
    {"bas", Qt::Key_Down, "", aucun, {40, ""}},
    {"inser", Qt::Key_Insert, "", aucun, {45, ""}},
    {"suppr sans caractere", Qt::Key_Delete, "\x7f", aucun, {46, ""}},
    {"touche du volume", Qt::Key_twosuperior, "²", aucun, {222, "\xB2"}},
    {"entree", Qt::Key_Return, "\r", aucun, {13, "\r"}},
    {"entree du pave", Qt::Key_Enter, "\r", Qt::KeypadModifier, {13, "\r"}},
    {"retour arriere", Qt::Key_Backspace, "\b", aucun, {8, "\b"}},
    {"echap", Qt::Key_Escape, "\x1b", aucun, {27, "\x1b"}},
    {"echap sans texte", Qt::Key_Escape, "", aucun, {27, "\x1b"}},
    {"tabulation", Qt::Key_Tab, "\t", aucun, {9, "\t"}},
    {"espace", Qt::Key_Space, " ", aucun, {32, " "}},
    {"ctrl a", Qt::Key_A, "\x01", Qt::ControlModifier, {65, "\x01"}},
    {"ctrl z sans texte", Qt::Key_Z, "", Qt::ControlModifier, {90, "\x1a"}},
    {"ctrl chiffre", Qt::Key_1, "", Qt::ControlModifier, {49, ""}},
    {"ctrl entree", Qt::Key_Return, "\r", Qt::ControlModifier, {13, "\n"}},
    {"alt lettre", Qt::Key_A, "a", Qt::AltModifier, {65, ""}},
    {"euro", 0x20AC, "€", aucun, {touche::sans_numero, "\x80"}},
    {"hors de la page de code", Qt::Key_unknown, "Ω", aucun, {touche::sans_numero, ""}},
    {"touche morte sans methode de saisie",
     Qt::Key_Dead_Circumflex,
     "",
     aucun,
     {touche::sans_numero, ""}},
    {"diese", Qt::Key_NumberSign, "#", aucun, {touche::sans_numero, "#"}},
};

// The key number and the character are compared together, and a mismatch does not stop the loop,
// so one run names each wrong row.
TEST(Traduction_touches, Chaque_touche_donne_sa_touche_virtuelle_puis_son_caractere) {
    for (const Cas& c : cas) {
        EXPECT_EQ(Traduire_touche(c.cle, c.texte, c.modificateurs), c.attendu) << c.nom;
    }
}

// Relies on Qt numbering F1 to F12 consecutively: 12 gives Key_F1 + 11, which is F12, expected as
// 123 in the table above.
TEST(Traduction_touches, Les_touches_de_fonction_suivent_F1) {
    for (int numero = 1; numero <= 12; ++numero) {
        EXPECT_EQ(Touche_virtuelle(Qt::Key_F1 + numero - 1), touche::Fonction(numero));
    }
}

TEST(Traduction_touches, Une_saisie_composee_ne_garde_que_la_page_de_code) {
    EXPECT_EQ(Octets_tapes("ê"), "\xEA");
    EXPECT_EQ(Octets_tapes("ÊËÎÏÂÔÛ"), "\xCA\xCB\xCE\xCF\xC2\xD4\xDB");
    // "Ω" is dropped and the ellipsis U+2026 becomes 0x85. The literal is cut before "b" because
    // that letter is also a hexadecimal digit and would be read as part of the escape.
    EXPECT_EQ(Octets_tapes("aΩ\u2026b"), "a\x85"
                                         "b");
    // The emoji takes two UTF-16 units in a QString; neither may leave a byte behind, and the "x"
    // after it is kept.
    EXPECT_EQ(Octets_tapes(QString::fromUcs4(U"\U0001F600x")), "x");
    // Code page 1252 assigns no character to 0x81, so it must not pass through as a raw byte.
    EXPECT_EQ(Octets_tapes(QString(QChar(0x81))), "");
    // Control characters are refused in composed text, whereas the Return key gives its "\r"
    // through Traduire_touche.
    EXPECT_EQ(Octets_tapes("\r"), "");
}

} // namespace
} // namespace okavire::qt
