/*
 * Drives a text control with typed characters, keys, clicks and whole-text replacements, then
 * checks its text, caret, selection, displayed lines and scroll position. A small fixture pairs
 * the control with a fixed-width measure, so the expected positions can be worked out by hand from
 * pixels. Table-driven tests mostly build a fresh fixture per row, while the tests of vertical
 * moves, paging and clicks keep one fixture, because a step there depends on the state left by the
 * one before. Positions count characters of the UTF-32 text: a CR LF pair takes two positions, yet
 * the caret is expected on one side of it or the other, not between.
 */
#include "core/zone_texte/zone_texte.h"

#include <gtest/gtest.h>

#include "core/codage/cp1252.h"
#include "simulation/interface_simulee.h"

namespace okavire {
namespace {

constexpr Modificateurs aucun{};
constexpr Modificateurs shift{.shift = true};
constexpr Modificateurs ctrl{.ctrl = true};
// Designated initialisers must follow the declaration order of the members, so shift comes before
// ctrl here.
constexpr Modificateurs ctrl_shift{.shift = true, .ctrl = true};

// Characters 7 px wide and lines 13 px high: 35 px hold five characters, 39 px three lines.
struct Zone {
    explicit Zone(int largeur = 35, int hauteur = 39) : zone(mesure, largeur, hauteur) {}
    // Delegates to the default size, then loads the text before selecting: positions are clamped
    // to the current text, so selecting first would collapse both ends to 0. The caret may come
    // before the anchor, which gives a backward selection.
    Zone(std::string_view texte, std::size_t ancre, std::size_t curseur) : Zone() {
        zone.Remplacer_texte(Depuis_cp1252(texte));
        zone.Selectionner(ancre, curseur);
    }
    // Must stay declared before zone: members are initialised in declaration order, and the
    // constructor of zone receives this measure.
    simulation::Mesure_fixe mesure;
    Zone_texte zone;
};

// Turns the displayed lines back into strings by cutting the text at debut and longueur. Trailing
// spaces of a wrapped line are part of it; the line break that ends a line is not.
std::vector<std::string> Lignes(const Zone_texte& zone) {
    std::vector<std::string> lignes;
    for (const Ligne_affichee& ligne : zone.Lignes_affichees()) {
        lignes.push_back(Vers_cp1252(zone.Texte().substr(ligne.debut, ligne.longueur)));
    }
    return lignes;
}

// One row: the starting text and selection, the characters to send, and the state expected
// afterwards. The Delete test reuses it and leaves caracteres empty. A row that omits
// selection_attendue expects an empty selection.
struct Cas_caracteres {
    std::string texte;
    std::size_t ancre, curseur;
    std::string caracteres;
    std::string attendu;
    std::size_t curseur_attendu;
    std::size_t selection_attendue = 0;
};

TEST(Zone_texte, RecoitLesCaracteresUnSautDeLigneCommeUneUnite) {
    // The row with Escape and NUL builds its string from a character list, since a literal
    // converted to std::string would stop at the NUL. Both characters are ignored, so the
    // selection 1 to 3 survives with its length of 2. Tab, a lone LF and the bytes above 127 are
    // inserted as they come.
    const Cas_caracteres cas[] = {
        {"ab", 1, 1, "X", "aXb", 2},
        {"abcd", 1, 3, "X", "aXd", 2},
        {"abcd", 3, 1, "X", "aXd", 2},
        {"ab", 1, 1, "\r", "a\r\nb", 3},
        {"a\r\nb", 3, 3, "\b", "ab", 1},
        {"abcd", 3, 1, "\b", "ad", 1},
        {"ab", 0, 0, "\b", "ab", 0},
        {"a\nb", 2, 2, "\b", "ab", 1},
        {"a\rb", 2, 2, "\b", "ab", 1},
        {"abcd", 1, 3, std::string{'\x1B', '\0'}, "abcd", 3, 2},
        {"", 0, 0, "\t\n\xE9\x80", "\t\n\xE9\x80", 4},
        // The deletion joins a lone 13 and a lone 10 into a line break: the caret
        // goes before it, never inside.
        {"\rX\n", 2, 2, "\b", "\r\n", 0},
    };
    for (const Cas_caracteres& c : cas) {
        Zone z(c.texte, c.ancre, c.curseur);
        for (const char caractere : c.caracteres) {
            // The cast keeps bytes such as 0xE9 in the range 0 to 255; where char is signed they
            // would otherwise be passed as negative values.
            z.zone.Recevoir_caractere(static_cast<std::uint8_t>(caractere));
        }
        EXPECT_EQ(Vers_cp1252(z.zone.Texte()), c.attendu) << c.texte << " + " << c.caracteres;
        EXPECT_EQ(z.zone.Position_curseur(), c.curseur_attendu) << c.texte << " + " << c.caracteres;
        EXPECT_EQ(z.zone.Fin_selection() - z.zone.Debut_selection(), c.selection_attendue)
            << c.texte;
    }
}

TEST(Zone_texte, SupprEffaceLaSelectionOuLeCaractereSuivant) {
    const Cas_caracteres cas[] = {
        {"a\r\nb", 1, 1, "", "ab", 1}, {"a\rb", 1, 1, "", "ab", 1},    {"ab", 2, 2, "", "ab", 2},
        {"abcd", 3, 1, "", "ad", 1},   {"\rX\n", 1, 1, "", "\r\n", 0},
    };
    for (const Cas_caracteres& c : cas) {
        Zone z(c.texte, c.ancre, c.curseur);
        // With a selection, Delete removes it and leaves the caret at its start; at the end of the
        // text it does nothing. Before a CR LF pair it removes both characters.
        z.zone.Recevoir_touche(touche::suppr, aucun);
        EXPECT_EQ(Vers_cp1252(z.zone.Texte()), c.attendu) << c.texte;
        EXPECT_EQ(z.zone.Position_curseur(), c.curseur_attendu) << c.texte;
    }
}

// A text of LF alone, as Linux programs write it: each LF is a line break, and Enter
// inserts one of the same kind; a text put in whole keeps its kind.
TEST(Zone_texte, UnTexteEnLfGardeSaSorteDeSaut) {
    Zone z;
    z.zone.Remplacer_texte(U"ab\ncd", Fin_de_ligne::lf);
    EXPECT_EQ(Lignes(z.zone), (std::vector<std::string>{"ab", "cd"}));
    z.zone.Placer_curseur(2);
    z.zone.Recevoir_caractere('\r');
    EXPECT_EQ(z.zone.Texte(), U"ab\n\ncd");
    EXPECT_EQ(z.zone.Position_curseur(), 3u);
    EXPECT_EQ(Lignes(z.zone), (std::vector<std::string>{"ab", "", "cd"}));
    // Position 3 is the start of the empty middle line, so going up keeps column 0 and lands on
    // position 0.
    z.zone.Recevoir_touche(touche::haut, aucun);
    EXPECT_EQ(z.zone.Position_curseur(), 0u);

    // No line-break kind is passed here, so the LF kind set earlier stays in force, even though
    // the new text holds no break to deduce it from.
    z.zone.Remplacer_texte(U"");
    z.zone.Recevoir_caractere('\r');
    EXPECT_EQ(z.zone.Texte(), U"\n");
    EXPECT_EQ(z.zone.Fin_de_ligne_du_texte(), Fin_de_ligne::lf);
}

// Any character is one unit for the caret, Delete and Backspace, and is measured in its
// own width: one outside the Basic Multilingual Plane too.
TEST(Zone_texte, UnCaractereHorsDeLaPageEstUneUnite) {
    struct Mesure_par_caractere : Mesure_texte {
        int Largeur(std::u32string_view caracteres) const override {
            int largeur = 0;
            for (const char32_t c : caracteres) {
                // Characters beyond U+FFFF are three times as wide, so a measure taken per UTF-16
                // unit or with one fixed width would wrap the text elsewhere.
                largeur += c > 0xFFFF ? 21 : 7;
            }
            return largeur;
        }
        int Hauteur_ligne() const override { return 13; }
    } mesure;
    Zone_texte zone(mesure, 35, 39);
    zone.Remplacer_texte(U"a😀b\u202F😀😀");
    EXPECT_EQ(zone.Longueur(), 6u);
    zone.Recevoir_touche(touche::droite, aucun);
    zone.Recevoir_touche(touche::droite, aucun);
    EXPECT_EQ(zone.Position_curseur(), 2u);
    zone.Recevoir_caractere('\b');
    EXPECT_EQ(zone.Texte(), U"ab\u202F😀😀");
    zone.Recevoir_touche(touche::suppr, aucun);
    EXPECT_EQ(zone.Texte(), U"a\u202F😀😀");
    // 7 + 7 + 21 fit in 35 pixels; the last emoji goes to the next line.
    ASSERT_EQ(zone.Nombre_lignes(), 2u);
    // The second line starts at 3 and not at 2, which also shows that the narrow no-break space
    // U+202F is no place to wrap.
    EXPECT_EQ(zone.Ligne(1).debut, 3u);
}

TEST(Zone_texte, RemplacerLeTexteRameneLeCurseurAuDebut) {
    Zone z("abcdef", 2, 5);
    z.zone.Remplacer_texte(U"a\r\nb");
    EXPECT_EQ(Vers_cp1252(z.zone.Texte()), "a\r\nb");
    EXPECT_EQ(z.zone.Longueur(), 4u);
    EXPECT_EQ(z.zone.Position_curseur(), 0u);
    EXPECT_EQ(z.zone.Fin_selection(), 0u);
}

TEST(Zone_texte, LesPositionsSontRameneesDansLeTexteEtHorsDesSautsDeLigne) {
    Zone z("a\r\nb", 0, 0);
    z.zone.Placer_curseur(100);
    EXPECT_EQ(z.zone.Position_curseur(), 4u);
    z.zone.Placer_curseur(2);
    EXPECT_EQ(z.zone.Position_curseur(), 1u);
    // The two ends are corrected separately: the anchor 100 becomes 4, the text length, and the
    // caret 2, inside the CR LF pair, becomes 1. The selection then reads 1 to 4.
    z.zone.Selectionner(100, 2);
    EXPECT_EQ(z.zone.Position_curseur(), 1u);
    EXPECT_EQ(z.zone.Debut_selection(), 1u);
    EXPECT_EQ(z.zone.Fin_selection(), 4u);
}

TEST(Zone_texte, LaLimiteRefuseCeQuiLaDepasserait) {
    Zone z("abc", 3, 3);
    z.zone.Definir_limite(3);
    z.zone.Recevoir_caractere('d');
    EXPECT_EQ(Vers_cp1252(z.zone.Texte()), "abc");

    z.zone.Selectionner(2, 3);
    // Enter would replace one character by two, 3 - 1 + 2 = 4, over the limit of 3. The whole edit
    // is refused: the selected character is not deleted and the selection stays.
    z.zone.Recevoir_caractere('\r');
    EXPECT_EQ(Vers_cp1252(z.zone.Texte()), "abc");
    EXPECT_EQ(z.zone.Debut_selection(), 2u);
    EXPECT_EQ(z.zone.Fin_selection(), 3u);

    z.zone.Recevoir_caractere('X');
    EXPECT_EQ(Vers_cp1252(z.zone.Texte()), "abX");

    z.zone.Selectionner(1, 3);
    // Two selected characters make room for the CR LF pair, 3 - 2 + 2 = 3, so this Enter is
    // accepted.
    z.zone.Recevoir_caractere('\r');
    EXPECT_EQ(Vers_cp1252(z.zone.Texte()), "a\r\n");

    // An empty optional removes the limit, and the text may grow to four characters.
    z.zone.Definir_limite(std::nullopt);
    z.zone.Recevoir_caractere('e');
    EXPECT_EQ(Vers_cp1252(z.zone.Texte()), "a\r\ne");
}

struct Cas_lignes {
    std::string texte;
    int largeur;
    std::vector<std::string> attendu;
};

TEST(Zone_texte, CoupeLesLignesALaLargeur) {
    // An empty text has no line, and a final line break adds no empty line to the list. Spaces may
    // run past the width: "abc   " is 42 px wide in 35. A word longer than a line is cut, but only
    // after the last space has been used as a break. A lone LF ends a line, a lone CR does not.
    // With 3 px, less than one character, a line still takes one character. In 281 px, 40
    // characters fit, as 40 x 7 = 280.
    const Cas_lignes cas[] = {
        {"", 35, {}},
        {"\r\n", 35, {""}},
        {"AB\r\n", 35, {"AB"}},
        {"abc def", 35, {"abc ", "def"}},
        {"abc   def", 35, {"abc   ", "def"}},
        {"abcde fg", 35, {"abcde ", "fg"}},
        {"abcdefgh", 35, {"abcde", "fgh"}},
        {"ab cdefghijk", 35, {"ab ", "cdefg", "hijk"}},
        {"ab\tcde f", 35, {"ab\t", "cde f"}},
        {"ab\rcd\nef", 35, {"ab\rcd", "ef"}},
        {"ab\r\ncdefgh\r\n", 35, {"ab", "cdefg", "h"}},
        {"abc", 3, {"a", "b", "c"}},
        {std::string(45, 'x'), 281, {std::string(40, 'x'), std::string(5, 'x')}},
    };
    for (const Cas_lignes& c : cas) {
        Zone z(c.largeur, 39);
        z.zone.Remplacer_texte(Depuis_cp1252(c.texte));
        EXPECT_EQ(Lignes(z.zone), c.attendu) << c.texte;
    }
}

TEST(Zone_texte, UneLigneVideEntreDeuxParagraphesCompte) {
    Zone z("A\r\n\r\nB", 0, 0);
    // A line start counts the break characters before it, though no longueur includes them: "A"
    // and its CR LF put the empty line at 3, and its own CR LF puts "B" at 5.
    const std::vector<Ligne_affichee> lignes = z.zone.Lignes_affichees();
    ASSERT_EQ(lignes.size(), 3u);
    EXPECT_EQ(lignes[0].debut, 0u);
    EXPECT_EQ(lignes[0].longueur, 1u);
    EXPECT_EQ(lignes[1].debut, 3u);
    EXPECT_EQ(lignes[1].longueur, 0u);
    EXPECT_EQ(lignes[2].debut, 5u);
    EXPECT_EQ(lignes[2].longueur, 1u);
}

TEST(Zone_texte, LesLignesSuiventLaFrappe) {
    Zone z;
    // Iterating over a std::string leaves out the terminating NUL that the bare literal would add
    // to the characters.
    for (const char caractere : std::string("abc defg\rhi")) {
        z.zone.Recevoir_caractere(static_cast<std::uint8_t>(caractere));
    }
    EXPECT_EQ(Lignes(z.zone), (std::vector<std::string>{"abc ", "defg", "hi"}));
    z.zone.Placer_curseur(4);
    // Removing the space at 3 joins the two words into "abcdefg", so the first paragraph has to be
    // wrapped again from its start; the line after the break keeps its content.
    z.zone.Recevoir_caractere('\b');
    EXPECT_EQ(Lignes(z.zone), (std::vector<std::string>{"abcde", "fg", "hi"}));
}

// One key press from a given selection. The anchor and the caret are expected separately, so a row
// can tell a plain move, where both are equal, from an extension, where the anchor stays put.
struct Cas_touche {
    std::string texte;
    std::size_t ancre, curseur;
    std::uint16_t touche;
    Modificateurs modificateurs;
    std::size_t ancre_attendue, curseur_attendu;
};

// "abc defgh" shows as "abc " and "defgh"; position 4 starts the second line.
TEST(Zone_texte, LesTouchesDeplacentLeCurseurEtEtendentLaSelection) {
    // Without Shift, Left and Right collapse a selection to its start or end, whichever way it was
    // made. End on the wrapped line "abc " stops at 3, before the space, because 4 already belongs
    // to the next line. Ctrl moves to word starts and skips runs of spaces: in "un deux  trois"
    // the stops are 0, 3, 9 and the end, 14. A CR LF separates words, a lone CR does not. Key 65
    // moves nothing.
    const Cas_touche cas[] = {
        {"a\r\nb", 1, 1, touche::droite, aucun, 3, 3},
        {"a\r\nb", 3, 3, touche::gauche, aucun, 1, 1},
        {"a\rb", 1, 1, touche::droite, aucun, 2, 2},
        {"ab", 2, 2, touche::droite, aucun, 2, 2},
        {"abcd", 1, 3, touche::gauche, aucun, 1, 1},
        {"abcd", 3, 1, touche::droite, aucun, 3, 3},
        {"abcd", 1, 1, touche::droite, shift, 1, 2},
        {"abcd", 1, 3, touche::gauche, shift, 1, 2},
        {"a\r\nb", 1, 1, touche::droite, shift, 1, 3},
        {"abcd", 1, 3, 65, aucun, 1, 3},
        {"abc defgh", 6, 6, touche::debut, aucun, 4, 4},
        {"abc defgh", 6, 6, touche::fin, aucun, 9, 9},
        {"abc defgh", 1, 1, touche::fin, aucun, 3, 3},
        {"abc defgh", 4, 4, touche::debut, aucun, 4, 4},
        {"abc defgh", 6, 6, touche::debut, shift, 6, 4},
        {"abc defgh", 2, 2, touche::haut, aucun, 2, 2},
        {"abc defgh", 6, 6, touche::bas, aucun, 6, 6},
        {"ab\r\ncd", 4, 4, touche::debut, ctrl, 0, 0},
        {"ab\r\ncd", 4, 4, touche::fin, ctrl, 6, 6},
        {"ab\r\ncd", 4, 4, touche::fin, ctrl_shift, 4, 6},
        {"un deux  trois", 0, 0, touche::droite, ctrl, 3, 3},
        {"un deux  trois", 1, 1, touche::droite, ctrl, 3, 3},
        {"un deux  trois", 3, 3, touche::droite, ctrl, 9, 9},
        {"un deux  trois", 9, 9, touche::droite, ctrl, 14, 14},
        {"un deux  trois", 14, 14, touche::gauche, ctrl, 9, 9},
        {"un deux  trois", 9, 9, touche::gauche, ctrl, 3, 3},
        {"un deux  trois", 4, 4, touche::gauche, ctrl, 3, 3},
        {"un deux  trois", 3, 3, touche::gauche, ctrl, 0, 0},
        {"un deux", 7, 7, touche::gauche, ctrl_shift, 7, 3},
        {"un\r\ndeux", 0, 0, touche::droite, ctrl, 4, 4},
        {"un\r\ndeux", 4, 4, touche::gauche, ctrl, 0, 0},
        {"a\rb c", 0, 0, touche::droite, ctrl, 4, 4},
    };
    for (const Cas_touche& c : cas) {
        Zone z(c.texte, c.ancre, c.curseur);
        z.zone.Recevoir_touche(c.touche, c.modificateurs);
        const std::string description =
            c.texte + " " + std::to_string(c.curseur) + " touche " + std::to_string(c.touche);
        EXPECT_EQ(z.zone.Position_curseur(), c.curseur_attendu) << description;
        // The control reports the selection in text order, so the expected ends are sorted: anchor
        // 6 with caret 4 is read as 4 to 6.
        EXPECT_EQ(z.zone.Debut_selection(), std::min(c.ancre_attendue, c.curseur_attendu))
            << description;
        EXPECT_EQ(z.zone.Fin_selection(), std::max(c.ancre_attendue, c.curseur_attendu))
            << description;
    }
}

struct Etape {
    std::uint16_t touche;
    Modificateurs modificateurs;
    std::size_t curseur_attendu;
};

// Sends the keys to the same zone, so a step starts from the caret and the aimed column left by
// the previous one. The index in the message tells which step failed.
void Verifier_etapes(Zone& z, const std::vector<Etape>& etapes) {
    for (std::size_t i = 0; i < etapes.size(); ++i) {
        z.zone.Recevoir_touche(etapes[i].touche, etapes[i].modificateurs);
        EXPECT_EQ(z.zone.Position_curseur(), etapes[i].curseur_attendu) << "étape " << i;
    }
}

TEST(Zone_texte, HautEtBasGardentLaPositionVisee) {
    // Lines "abcde", "ab", "abcde".
    Zone z("abcde\r\nab\r\nabcde", 4, 4);
    // The lines start at 0, 7 and 11. From column 4, Down stops at 9, the end of "ab", but the
    // next Down returns to column 4 at 15. Left sets a new aim, column 1, so the last Down reaches
    // 11 + 1 = 12.
    Verifier_etapes(z, {{touche::bas, aucun, 9},
                        {touche::bas, aucun, 15},
                        {touche::haut, aucun, 9},
                        {touche::haut, aucun, 4},
                        {touche::bas, aucun, 9},
                        {touche::gauche, aucun, 8},
                        {touche::bas, aucun, 12}});
}

TEST(Zone_texte, BasVersUneLigneCoupeeResteSurCetteLigne) {
    // Lines "abcde", "ab " and "cdefg": the end of "ab " is the start of "cdefg".
    Zone z("abcde\r\nab cdefg", 5, 5);
    // The aimed column is 5. On "ab ", which starts at 7, the caret stops at 9, since 10 would
    // show on the next line. The second Down reaches 10 + 5 = 15. Shift keeps the anchor at 5
    // throughout.
    Verifier_etapes(z, {{touche::bas, shift, 9}, {touche::bas, shift, 15}});
    EXPECT_EQ(z.zone.Debut_selection(), 5u);
}

TEST(Zone_texte, LesPagesAvancentDuNombreDeLignesVisibles) {
    // Ten lines "L0" to "L9", three in view.
    std::string texte;
    for (int i = 0; i < 10; ++i) {
        texte += (i > 0 ? "\r\nL" : "L") + std::to_string(i);
    }
    Zone z(texte, 1, 1);
    // Pairs a key with the first visible line expected after it; the caret expected after the same
    // step is at the same index in curseurs.
    const std::pair<std::uint16_t, std::size_t> etapes[] = {
        {touche::page_bas, 1}, {touche::page_bas, 4},  {touche::page_bas, 7},
        {touche::page_bas, 7}, {touche::page_haut, 6}, {touche::haut, 5},
    };
    const std::size_t curseurs[] = {13, 25, 37, 37, 25, 21};
    for (std::size_t i = 0; i < std::size(etapes); ++i) {
        z.zone.Recevoir_touche(etapes[i].first, aucun);
        EXPECT_EQ(z.zone.Position_curseur(), curseurs[i]) << "étape " << i;
        EXPECT_EQ(z.zone.Premiere_ligne_visible(), etapes[i].second) << "étape " << i;
    }
}

TEST(Zone_texte, LaVueSuitLeCurseurJusquALaLigneVideFinale) {
    Zone z("a\r\nb\r\nc\r\n", 0, 0);
    z.zone.Recevoir_touche(touche::fin, ctrl);
    EXPECT_EQ(z.zone.Premiere_ligne_visible(), 1u);
    z.zone.Remplacer_texte(U"x");
    EXPECT_EQ(z.zone.Premiere_ligne_visible(), 0u);
}

TEST(Zone_texte, UnClicPlaceLeCurseurALaFrontiereLaPlusProche) {
    // Lines "abc", "defg", "hi", "jklm", "n"; three in view.
    Zone z("abc\r\ndefg\r\nhi\r\njklm\r\nn", 0, 2);
    const struct {
        int x, y;
        std::size_t curseur;
    } clics[] = {
        {0, 0, 0}, {10, 0, 1}, {11, 0, 2}, {100, 0, 3}, {10, 14, 6}, {-5, -5, 0}, {100, 200, 22},
    };
    for (const auto& clic : clics) {
        z.zone.Cliquer(clic.x, clic.y);
        EXPECT_EQ(z.zone.Position_curseur(), clic.curseur) << clic.x << "," << clic.y;
        EXPECT_EQ(z.zone.Debut_selection(), clic.curseur) << clic.x << "," << clic.y;
    }
    ASSERT_EQ(z.zone.Premiere_ligne_visible(), 2u);
    z.zone.Cliquer(0, 0);
    EXPECT_EQ(z.zone.Position_curseur(), 11u);
    z.zone.Cliquer(10, 26);
    EXPECT_EQ(z.zone.Position_curseur(), 22u);
}

TEST(Zone_texte, UnClicApresUneLigneCoupeeResteSurCetteLigne) {
    Zone z("abc defgh", 0, 0);
    // The click lies past the end of "abc ", yet the caret goes to 3, before the space, because
    // position 4 would show it at the start of "defgh".
    z.zone.Cliquer(100, 0);
    EXPECT_EQ(z.zone.Position_curseur(), 3u);
}

} // namespace
} // namespace okavire
