// Working directories that are not what the editor expects: damaged clips, odd stems, help
// texts that are not code page 1252, a directory that cannot be written. Each gives its
// message or its behaviour, never waits, and writes nothing but what its keys name.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "support/session.h"

namespace okavire {
namespace {

using support::Ecrire_octets;
using support::Entrees;
using support::Lire_octets;
using support::Session;
using Lignes = std::vector<std::string>;

const std::string clip_trop_long = "A.PHO" + std::string(100000, 'x');

std::string Ouverture(const std::string& nom, const char* sens) {
    return "box Impossible d'ouvrir le fichier " + nom + " en " + sens + ".";
}

// A clip that cannot be used is an empty clip, told of at start-up when it cannot be read;
// the keys go on, and the other clips are heard.
TEST(ScenarioDossier, UnClipAbimeNeBloqueNiLeDemarrageNiLaFrappe) {
    struct Cas {
        const char* nom;
        std::function<void()> abimer;
        Lignes entendu; // the clips of "a" and "b"; an empty clip plays nothing
        bool signale;
        bool permissions; // the case relies on permissions, which do not stop root
    };
    const Cas cas[] = {
        {"vide", [] { Ecrire_octets("A.PHO", ""); }, {"B.PHO"}, false, false},
        {"trop long",
         [] { Ecrire_octets("A.PHO", clip_trop_long); },
         {clip_trop_long.substr(0, 100000), "B.PHO"},
         false,
         false},
        {"octet nul",
         [] { Ecrire_octets("A.PHO", std::string("A.P\0HO", 6)); },
         {"A.P", "B.PHO"},
         false,
         false},
        {"dossier",
         [] {
             std::filesystem::remove("A.PHO");
             std::filesystem::create_directory("A.PHO");
         },
         {"B.PHO"},
         true,
         false},
        {"illisible", [] { chmod("A.PHO", 0); }, {"B.PHO"}, true, true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        if (c.permissions && geteuid() == 0) {
            continue;
        }
        Session session;
        session.Monter_carte_typique();
        c.abimer();
        const Lignes avant = Entrees();

        session.Demarrer(true);
        EXPECT_EQ(session.Boites(), c.signale ? Lignes{Ouverture("A.PHO", "lecture")} : Lignes{});
        session.Oublier();
        session.Taper("ab");
        session.Laisser_finir();

        EXPECT_EQ(session.Texte(), "ab");
        EXPECT_EQ(session.Entendu(), c.entendu);
        EXPECT_EQ(session.Boites(), Lignes{});
        EXPECT_EQ(Entrees(), avant);
    }
}

// The stem is used as "FICHIER.FIC" holds it. F2 then F3: where the names can be files they
// are made and the text comes back; where they cannot, each file says so and nothing is
// written.
TEST(ScenarioDossier, LaMantisseDuFichierFicEstPriseTelleQuelle) {
    const std::string longue(100000, 'T');
    struct Cas {
        const char* nom;
        std::string contenu;
        std::string mantisse;
        bool enregistrable;
    };
    const Cas cas[] = {
        {"vide", "", "", true},
        {"saut de ligne", "TEXTE\r\n", "TEXTE\r\n", true},
        {"100 ko", longue + "U", longue, false},
        {"dossier absent", "nulle/part", "nulle/part", false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Session session;
        Ecrire_octets("FICHIER.FIC", c.contenu);
        Lignes attendu = Entrees();
        session.Demarrer();
        EXPECT_EQ(session.editeur->Mantisse(), c.mantisse);
        session.Taper("mot");

        session.Appuyer(touche::Fonction(2));
        session.Appuyer(touche::Fonction(3));

        const std::string txt = c.mantisse + ".TXT";
        const std::string pas = c.mantisse + ".PAS";
        Lignes boites{Ouverture(txt, "lecture")};
        if (c.enregistrable) {
            attendu.insert(attendu.end(), {pas, txt});
            std::ranges::sort(attendu);
            EXPECT_EQ(Lire_octets(txt), "mot");
            EXPECT_EQ(Lire_octets(pas), "");
            EXPECT_EQ(session.Texte(), "mot");
        } else {
            boites.insert(boites.end(), {Ouverture(pas, "écriture"), Ouverture(txt, "écriture"),
                                         Ouverture(txt, "lecture")});
            EXPECT_EQ(session.Texte(), "");
        }
        EXPECT_EQ(session.Boites(), boites);
        EXPECT_EQ(Entrees(), attendu);
    }
}

// A stem typed as a path names the files that F10 and F2 write, and nothing else: a
// folder beside or above the working directory, or one given in full.
TEST(ScenarioDossier, UneMantisseCheminEcritLaOuElleLeDitEtNullePartAilleurs) {
    Session session;
    const std::filesystem::path racine = session.dossier.Chemin();
    std::filesystem::create_directory("travail");
    std::filesystem::create_directory("ailleurs");
    session.Demarrer();
    std::filesystem::current_path("travail");
    const std::string absolu = (racine / "ailleurs" / "loin").string();
    const Lignes voix = Entrees(racine);

    for (const std::string& mantisse : {std::string("../proche"), absolu}) {
        SCOPED_TRACE(mantisse);
        session.editeur->Zone().Remplacer_texte(Depuis_cp1252(mantisse));
        session.Appuyer(touche::Fonction(10));
        session.editeur->Zone().Remplacer_texte(U"dit");
        session.Appuyer(touche::Fonction(2));
        EXPECT_EQ(Lire_octets(mantisse + ".TXT"), "dit");
        EXPECT_EQ(Lire_octets(mantisse + ".PAS"), "");
        EXPECT_EQ(Lire_octets("FICHIER.FIC"), mantisse);
    }
    EXPECT_EQ(session.Boites(), Lignes{});
    EXPECT_EQ(Entrees(), Lignes{"FICHIER.FIC"});
    EXPECT_EQ(Entrees(racine / "ailleurs"), (Lignes{"loin.PAS", "loin.TXT"}));
    Lignes attendu = voix;
    attendu.insert(attendu.end(), {"proche.PAS", "proche.TXT"});
    std::ranges::sort(attendu);
    EXPECT_EQ(Entrees(racine), attendu);

    // A folder that does not exist: the stem file takes the stem, each file says that it
    // cannot be made, and no folder is made for it.
    session.Oublier();
    session.editeur->Zone().Remplacer_texte(U"absent/x");
    session.Appuyer(touche::Fonction(10));
    EXPECT_EQ(session.Boites(), (Lignes{Ouverture("absent/x.TXT", "écriture"),
                                        Ouverture("absent/x.PAS", "écriture")}));
    EXPECT_EQ(session.editeur->Mantisse(), "absent/x");
    EXPECT_EQ(Entrees(), Lignes{"FICHIER.FIC"});
}

// F1 loads a UTF-8 help text as its letters, any other help text's bytes as they are, up
// to a zero byte.
TEST(ScenarioDossier, UneAideEnUtf8OuBinaireSeChargeSansMessage) {
    const std::string binaire("\x01\x7F\xFF\x80\r\n\tfin\0suite", 14);
    const struct {
        std::string aide;
        std::string texte;
    } cas[] = {
        {"Aide \xC3\xA9t\xC3\xA9\r\nF1", "Aide \xE9t\xE9\r\nF1"},
        {binaire, binaire.substr(0, binaire.find('\0'))},
    };
    for (const auto& [aide, texte] : cas) {
        Session session;
        Ecrire_octets("AIDE.TXT", aide);
        session.Demarrer();
        const Lignes avant = Entrees();

        session.Appuyer(touche::Fonction(1));
        EXPECT_EQ(session.Texte(), texte);
        session.editeur->Zone().Placer_curseur(session.Texte().size());
        session.Taper("z");
        EXPECT_EQ(session.Texte().back(), 'z');
        EXPECT_EQ(session.Boites(), Lignes{});
        EXPECT_EQ(Entrees(), avant);
    }
}

// A directory that cannot be written: F2 says so for ".PAS" and then keeps ".TXT", which
// holds the only copy of the last save; F10 says so for each file; the texts saved before
// stay whole.
TEST(ScenarioDossier, UnDossierEnLectureSeuleGardeLesTextes) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "permissions do not stop root";
    }
    Session session;
    Ecrire_octets("TEXTE.TXT", "dernier");
    Ecrire_octets("TEXTE.PAS", "avant");
    session.Demarrer();
    const Lignes avant = Entrees();
    chmod(".", 0555);
    session.Taper("NOUVEAU");

    session.Appuyer(touche::Fonction(2));
    session.Appuyer(touche::Fonction(10));

    chmod(".", 0755);
    EXPECT_EQ(session.Boites(),
              (Lignes{Ouverture("TEXTE.PAS", "écriture"), Ouverture("FICHIER.FIC", "écriture"),
                      Ouverture("NOUVEAU.TXT", "écriture"), Ouverture("NOUVEAU.PAS", "écriture")}));
    EXPECT_EQ(Lire_octets("TEXTE.TXT"), "dernier");
    EXPECT_EQ(Lire_octets("TEXTE.PAS"), "avant");
    EXPECT_EQ(Lire_octets("FICHIER.FIC"), "TEXTE");
    EXPECT_EQ(session.Texte(), "NOUVEAU");
    EXPECT_EQ(Entrees(), avant);
}

} // namespace
} // namespace okavire
