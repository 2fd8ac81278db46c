// The text files when they are not what the editor expects: long texts, folders and named
// pipes in a file's place.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "support/session.h"
#include "support/tube_nomme.h"

namespace okavire {
namespace {

using support::Ecrire_octets;
using support::Lire_octets;
using support::Session;
using Lignes = std::vector<std::string>;

std::string Octets_sans_zero(std::size_t taille) {
    std::string octets(taille, '\0');
    for (std::size_t i = 0; i < taille; ++i) {
        octets[i] = static_cast<char>('a' + i % 26);
    }
    return octets;
}

// A text built with F6 from the floppy's copy, then typed on past 100000 bytes: both saved
// generations come back whole.
TEST(ScenarioFichiers, UnLongTexteSauveDeuxFoisSeRelitEntier) {
    Session session;
    std::filesystem::create_directory("A:");
    Ecrire_octets("A:/TEXTE.TXT", Octets_sans_zero(99990));
    Ecrire_octets("TEXTE.TXT", "vieux");
    session.Demarrer();
    session.Appuyer(touche::Fonction(6));
    session.editeur->Zone().Placer_curseur(99990);
    session.Taper("premiere fois");
    const std::string premier = session.Texte();
    ASSERT_GT(premier.size(), 100000u);
    session.Appuyer(touche::Fonction(2));

    session.Taper(" et encore");
    const std::string second = session.Texte();
    session.Appuyer(touche::Fonction(2));
    EXPECT_EQ(Lire_octets("TEXTE.PAS"), premier);
    EXPECT_EQ(Lire_octets("TEXTE.TXT"), second);

    session.Appuyer(touche::Fonction(4));
    EXPECT_EQ(session.Texte(), premier);
    session.Appuyer(touche::Fonction(3));
    EXPECT_EQ(session.Texte(), second);
    // F9 reads the stem file whole too.
    Ecrire_octets("FICHIER.FIC", premier);
    session.Appuyer(touche::Fonction(9));
    EXPECT_EQ(session.Texte(), second + premier);
    EXPECT_EQ(session.Boites(), Lignes{});
}

// The last save cannot be read: F2 says so, and the generation kept in ".PAS" stays.
TEST(ScenarioFichiers, F2GardeLeTextePasQuandLeTxtNePeutEtreLu) {
    Session session;
    Ecrire_octets("TEXTE.PAS", "garde");
    std::filesystem::create_directory("TEXTE.TXT");
    session.Demarrer();
    session.Taper("nouveau");
    session.Oublier();

    session.Appuyer(touche::Fonction(2));

    EXPECT_EQ(Lire_octets("TEXTE.PAS"), "garde");
    EXPECT_EQ(session.Boites(),
              (Lignes{"box Impossible d'ouvrir le fichier TEXTE.TXT en lecture.",
                      "box Impossible d'ouvrir le fichier TEXTE.TXT en écriture."}));
    EXPECT_EQ(session.Entendu(), Lignes{"F2.PHO"});
}

// A stem whose ".TXT" is a folder: F10 tries to create it and tells at once that it cannot.
TEST(ScenarioFichiers, F10SignaleUnDossierALaPlaceDuFichier) {
    Session session;
    std::filesystem::create_directory("NOTES.TXT");
    session.Demarrer();
    session.Taper("NOTES");
    session.Oublier();

    session.Appuyer(touche::Fonction(10));

    EXPECT_EQ(session.Boites(),
              Lignes{"box Impossible d'ouvrir le fichier NOTES.TXT en écriture."});
    EXPECT_EQ(Lire_octets("NOTES.PAS"), "");
    EXPECT_EQ(session.editeur->Mantisse(), "NOTES");
}

// A named pipe in the place of any file that the editor reads: refused with the open
// message at once, at start-up as on a key, and the editor goes on.
TEST(ScenarioFichiers, UnTubeNommeNeBloqueNiLeDemarrageNiLesTouches) {
    struct Cas {
        const char* fichier;
        int touche; // 0: read at start-up
    };
    const Cas cas[] = {
        {"A.PHO", 0},     {"FICHIER.FIC", 0}, {"AIDE.TXT", 1},
        {"TEXTE.TXT", 2}, {"TEXTE.TXT", 3},   {"A:/TEXTE.TXT", 6},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(testing::Message() << c.fichier << " F" << c.touche);
        Session session;
        std::filesystem::create_directory("A:");
        std::filesystem::remove(c.fichier);
        const support::Tube_nomme tube(c.fichier);
        session.Monter_carte_typique();
        session.Demarrer(c.touche == 0);
        if (c.touche != 0) {
            session.Appuyer(touche::Fonction(c.touche));
        }
        session.Laisser_finir();

        EXPECT_FALSE(tube.Debloque());
        const Lignes boites = session.Boites();
        const std::string message =
            std::string("box Impossible d'ouvrir le fichier ") + c.fichier + " en lecture.";
        EXPECT_NE(std::ranges::find(boites, message), boites.end());
        session.Taper("b");
        EXPECT_EQ(session.Texte().back(), 'b');
    }
}

} // namespace
} // namespace okavire
