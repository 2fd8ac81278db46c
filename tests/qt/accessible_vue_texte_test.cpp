/*
 * Checks what a screen reader is given for the text view: one test types into a live editor
 * session and reads the view back through Qt's accessibility interfaces, while the others call the
 * text comparison and the offset conversions directly, with no window.
 */
#include "qt/accessible_vue_texte.h"

#include <gtest/gtest.h>

#include "editeur_sur_fenetre.h"

namespace okavire::qt {
namespace {

using essai::Taper;

class Accessibilite : public testing::Test {
  protected:
    void SetUp() override { session.Demarrer(); }

    QAccessibleInterface* Interface() {
        return QAccessible::queryAccessibleInterface(&session.fenetre.Vue());
    }

    essai::Editeur_sur_fenetre session;
};

TEST_F(Accessibilite, La_zone_de_texte_se_lit_comme_un_texte_modifiable) {
    Taper(session.fenetre.Vue(), Qt::Key_Eacute, "é");
    Taper(session.fenetre.Vue(), Qt::Key_Return, "\r");
    Taper(session.fenetre.Vue(), Qt::Key_A, "a");
    // The caret goes from the end, 4, back before the "a", 3: the line break counts as two
    // characters, so é is 0, \r 1, \n 2 and a 3.
    Taper(session.fenetre.Vue(), Qt::Key_Left);
    QAccessibleInterface* interface = Interface();
    ASSERT_NE(interface, nullptr);
    EXPECT_EQ(interface->role(), QAccessible::EditableText);
    EXPECT_TRUE(interface->state().editable);
    EXPECT_TRUE(interface->state().multiLine);
    EXPECT_EQ(interface->text(QAccessible::Name), "Texte");
    EXPECT_EQ(interface->text(QAccessible::Value), "é\r\na");
    QAccessibleTextInterface* texte = interface->textInterface();
    ASSERT_NE(texte, nullptr);
    EXPECT_EQ(texte->characterCount(), 4);
    EXPECT_EQ(texte->text(0, 4), "é\r\na");
    EXPECT_EQ(texte->cursorPosition(), 3);
    EXPECT_EQ(texte->selectionCount(), 0);
    // Round trip: the centre of a character's rectangle must map back to that character's offset.
    EXPECT_EQ(texte->offsetAtPoint(texte->characterRect(3).center()), 3);
    EXPECT_LT(texte->characterRect(0).top(), texte->characterRect(3).top());
}

// A screen reader is told the run removed and the run inserted, wherever they are.
TEST(Comparaison_textes, Donne_ce_qui_est_retire_et_insere) {
    struct Cas {
        std::u32string_view avant, apres;
        Changement_texte attendu;
    };
    // The common start is matched first and the common end may not overlap it: "aaa" to "aa" keeps
    // two letters and removes the one at 2. Equal texts give their length as position, with both
    // runs empty.
    const Cas cas[] = {
        {U"", U"a", {0, U"", U"a"}},           {U"ab", U"a", {1, U"b", U""}},
        {U"abc", U"abc", {3, U"", U""}},       {U"aaa", U"aa", {2, U"a", U""}},
        {U"abcd", U"aXd", {1, U"bc", U"X"}},   {U"texte", U"", {0, U"texte", U""}},
        {U"a\r\nb", U"ab", {1, U"\r\n", U""}},
    };
    for (const Cas& c : cas) {
        EXPECT_EQ(Comparer(c.avant, c.apres), c.attendu);
    }
}

// A screen reader counts UTF-16 units, as every Qt text: an emoji takes two of them, and an
// offset between its two goes to its start.
TEST(Comparaison_textes, Les_decalages_comptent_en_utf16) {
    const std::u32string_view texte = U"a😀b";
    // One entry per code point plus the end of the text, hence the inclusive loop bound below.
    const int decalages[] = {0, 1, 3, 4};
    for (std::size_t position = 0; position <= texte.size(); ++position) {
        EXPECT_EQ(Decalage_utf16(texte, position), decalages[position]);
        EXPECT_EQ(Position_du_decalage(texte, decalages[position]), position);
    }
    EXPECT_EQ(Position_du_decalage(texte, 2), 1u);
    // An offset past the end is brought back to the text's length, 3 code points.
    EXPECT_EQ(Position_du_decalage(texte, 99), 3u);
}

} // namespace
} // namespace okavire::qt
