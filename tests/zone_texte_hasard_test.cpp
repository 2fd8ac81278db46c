/*
 * Drives one text area per width through 20000 pseudo-random gestures and checks its state after
 * each of them. The gestures share that area, so caret, selection, limit and text carry over from
 * one to the next. The checker only reads the area, and its fatal assertions leave the checker
 * alone, so the loop has to look for a failure itself before going on.
 */
#include <gtest/gtest.h>

#include <random>

#include "core/zone_texte/zone_texte.h"
#include "simulation/interface_simulee.h"

namespace okavire {
namespace {

// Never a caret inside a line break, a selection out of the text, or displayed lines that
// lose, repeat or reorder bytes, whatever a user throws at the text area.
void Verifier_invariants(const Zone_texte& zone, int largeur, const Mesure_texte& mesure) {
    const std::u32string& texte = zone.Texte();
    for (const std::size_t position :
         {zone.Position_curseur(), zone.Debut_selection(), zone.Fin_selection()}) {
        ASSERT_LE(position, texte.size());
        // In "a\r\nb" position 2 is refused; the bounds tests come first so that both neighbours
        // exist before they are read.
        ASSERT_FALSE(position > 0 && position < texte.size() && texte[position - 1] == U'\r' &&
                     texte[position] == U'\n');
    }
    ASSERT_LE(zone.Debut_selection(), zone.Fin_selection());

    // Offset that the lines read so far account for; the next line has to start there or just
    // after a break.
    std::size_t suite = 0;
    const auto lignes = zone.Lignes_affichees();
    for (const Ligne_affichee& ligne : lignes) {
        const std::size_t saut = Longueur_saut(texte, texte.size(), suite);
        // With "ab\r\ncd", the first line ends at 2 and the next starts at 4, so the break's 2 are
        // skipped. A line wrapped by width starts at the offset itself and skips nothing.
        if (saut > 0 && ligne.debut == suite + saut) {
            suite += saut; // the hard break between two paragraphs
        }
        ASSERT_EQ(ligne.debut, suite);
        ASSERT_LE(ligne.debut + ligne.longueur, texte.size());
        const std::u32string_view contenu =
            std::u32string_view(texte).substr(ligne.debut, ligne.longueur);
        ASSERT_EQ(contenu.find(U'\n'), std::u32string_view::npos);
        // A line fits the width, but for the blanks that trail it or a lone wide character.
        const std::size_t fin_visible = contenu.find_last_not_of(U" \t");
        // Index 0 is exempt because a single character wider than the area has nowhere narrower to
        // go.
        if (fin_visible != std::u32string_view::npos && fin_visible > 0) {
            ASSERT_LE(mesure.Largeur(contenu.substr(0, fin_visible + 1)), largeur);
        }
        suite = ligne.debut + ligne.longueur;
    }
    // Accounts for a closing break that no displayed line follows.
    suite += Longueur_saut(texte, texte.size(), suite);
    ASSERT_EQ(suite, texte.size());
    ASSERT_LE(zone.Premiere_ligne_visible(), lignes.size());
}

TEST(Zone_texte, ResisteAuxGestesAuHasard) {
    const std::string caracteres = "a b\r\n\b\x1B\xE9\t";
    const std::uint16_t touches[] = {touche::page_haut, touche::page_bas, touche::fin,
                                     touche::debut,     touche::gauche,   touche::haut,
                                     touche::droite,    touche::bas,      touche::suppr};
    for (const int largeur : {35, 281}) {
        simulation::Mesure_fixe mesure;
        Zone_texte zone(mesure, largeur, 39);
        // Seeding with the width makes a failing gesture number reproducible from run to run.
        std::mt19937 hasard(static_cast<unsigned>(largeur));
        for (int geste = 0; geste < 20000; ++geste) {
            const unsigned choix = hasard() % 100;
            if (choix < 55) {
                zone.Recevoir_caractere(
                    static_cast<std::uint8_t>(caracteres[hasard() % caracteres.size()]));
            } else if (choix < 90) {
                const Modificateurs modificateurs{.shift = hasard() % 3 == 0,
                                                  .ctrl = hasard() % 4 == 0};
                zone.Recevoir_touche(touches[hasard() % std::size(touches)], modificateurs);
            } else if (choix < 96) {
                // The casts come before the subtraction, which would otherwise wrap as unsigned; x
                // runs from -50 to 349, beyond both widths.
                zone.Cliquer(static_cast<int>(hasard() % 400) - 50,
                             static_cast<int>(hasard() % 120) - 20);
            } else if (choix < 98) {
                // Bounds may come reversed or up to 2 past the end, and the + 3 keeps the modulo
                // valid on an empty text.
                zone.Selectionner(hasard() % (zone.Longueur() + 3),
                                  hasard() % (zone.Longueur() + 3));
            } else if (choix < 99) {
                zone.Definir_limite(
                    hasard() % 2 == 0 ? std::optional<std::size_t>{}
                                      : std::optional<std::size_t>{zone.Longueur() + hasard() % 3});
            } else {
                zone.Placer_curseur(hasard() % (zone.Longueur() + 3));
            }
            Verifier_invariants(zone, largeur, mesure);
            if (HasFatalFailure()) {
                FAIL() << "after gesture " << geste << " at width " << largeur;
            }
        }
    }
}

} // namespace
} // namespace okavire
