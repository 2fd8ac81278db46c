// F12: the number of characters, the line and the place in the line, spoken digit by digit.
#include <gtest/gtest.h>

#include "support/session.h"

namespace okavire {
namespace {

using support::Session;
using Lignes = std::vector<std::string>;

// What F12 makes heard for these three numbers.
Lignes Proprietes(const std::string& longueur, const std::string& ligne,
                  const std::string& colonne) {
    // These two clips come first whatever the numbers; each number then follows its own label,
    // except the length, whose label is the second clip.
    Lignes clips{"F12.PHO", "NB_DE_CARACTERES.PHO"};
    // Appends one clip per digit to the list above, so the order of the calls is the order of
    // speech: "120" gives 1.PHO, 2.PHO, 0.PHO.
    const auto chiffres = [&](const std::string& nombre) {
        for (const char chiffre : nombre) {
            clips.push_back(std::string(1, chiffre) + ".PHO");
        }
    };
    chiffres(longueur);
    clips.push_back("NUMERO_DE_LIGNE.PHO");
    chiffres(ligne);
    clips.push_back("POSITION_DANS_LIGNE.PHO");
    chiffres(colonne);
    return clips;
}

TEST(ScenarioProprietes, F12DitLongueurLigneEtColonne) {
    struct Cas {
        std::string texte;
        std::size_t curseur;
        std::string longueur, ligne, colonne;
        Fin_de_ligne fin_de_ligne = Fin_de_ligne::cr_lf;
    };
    const Cas cas[] = {
        {"ABC", 0, "3", "1", "1"},
        {"ABC", 1, "3", "1", "1"},
        {"ABC", 2, "3", "1", "2"},
        {"ABC", 3, "3", "1", "3"},
        {"AB\r\nCD", 2, "6", "2", "2"},
        {"AB\r\nCD", 4, "6", "2", "1"},
        {"AB\r\nCD", 6, "6", "2", "3"},
        {"\r\nAB", 2, "4", "1", "1"},
        {"", 0, "0", "1", "1"},
        {std::string(120, 'x'), 0, "120", "1", "1"},
        // A text of LF alone, as Linux programs write them: its own count of characters, and
        // the line and column that the same text gives with CR LF.
        {"A\nB", 1, "3", "2", "1", Fin_de_ligne::lf},
        {"AB\nCD", 2, "5", "2", "2", Fin_de_ligne::lf},
        {"AB\nCD", 3, "5", "2", "1", Fin_de_ligne::lf},
        {"AB\nCD", 5, "5", "2", "3", Fin_de_ligne::lf},
        {"\nAB", 1, "3", "1", "1", Fin_de_ligne::lf},
        {"A\nB\nC\n", 6, "6", "4", "1", Fin_de_ligne::lf},
        // Mixed line ends count as the text's kind, as they are saved.
        {"A\nB\r\nC", 6, "7", "3", "2"},
        {std::string(12, 'x') + "\r\n" + std::string(30, 'y'), 44, "44", "2", "31"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(testing::Message() << '"' << c.texte << "\" curseur " << c.curseur);
        Session session;
        session.Demarrer();
        session.editeur->Zone().Remplacer_texte(Depuis_cp1252(c.texte), c.fin_de_ligne);
        session.editeur->Zone().Placer_curseur(c.curseur);

        session.Appuyer(touche::Fonction(12));
        session.Laisser_finir();

        EXPECT_EQ(session.Entendu(), Proprietes(c.longueur, c.ligne, c.colonne));
        EXPECT_EQ(session.Texte(), c.texte);
        EXPECT_EQ(session.editeur->Zone().Position_curseur(), c.curseur);
    }
}

// With a selection, F12 counts from its lower end, whichever way it was made.
TEST(ScenarioProprietes, F12PartDuDebutDeLaSelection) {
    for (const auto& [ancre, curseur] : {std::pair{2, 6}, std::pair{6, 2}}) {
        SCOPED_TRACE(testing::Message() << ancre << " -> " << curseur);
        Session session;
        session.Demarrer();
        session.editeur->Zone().Remplacer_texte(U"AB\r\nCD");
        session.editeur->Zone().Selectionner(ancre, curseur);

        session.Appuyer(touche::Fonction(12));
        session.Laisser_finir();

        EXPECT_EQ(session.Entendu(), Proprietes("6", "2", "2"));
    }
}

} // namespace
} // namespace okavire
