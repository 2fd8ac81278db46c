// The timer rests while nothing is pending and wakes for each key: the user hears the same
// clips as with a timer that never stops.
#include <gtest/gtest.h>

#include <functional>

#include "support/session.h"

namespace okavire {
namespace {

using support::Session;
using Lignes = std::vector<std::string>;

constexpr int borne_tics = 100000;

// Ticks only while a real timer would tick, the device moving on a millisecond between two
// ticks, until the timer rests. False when it never rests.
bool Laisser_finir_au_rythme_de_la_minuterie(Session& session) {
    for (int tic = 0; tic < borne_tics; ++tic) {
        if (!session.plateforme.minuterie.Tourne()) {
            return true;
        }
        session.Tic();
        session.plateforme.wave.Avancer(1);
    }
    return false;
}

void Attendre_le_repos_complet(const Session& session) {
    EXPECT_TRUE(session.editeur->Son().Son_termine());
    EXPECT_FALSE(session.editeur->Parole().Travail_en_attente());
    EXPECT_FALSE(session.editeur->Parole().Lecture_demandee());
    EXPECT_EQ(session.editeur->Son().Ouvertures_en_cours(), 0u);
    EXPECT_FALSE(session.editeur->Tic_necessaire());
}

TEST(ScenarioReposMinuterie, CeQuiSuitLesClipsSEntendCommeAvecUneMinuterieToujoursActive) {
    struct Cas {
        const char* nom;
        std::function<void(Session&)> geste;
        Lignes entendu;
    };
    const Cas cas[] = {
        {"une lettre à la fin", [](Session& s) { s.Taper("a"); }, {"A.PHO"}},
        {"la zone refuse le texte",
         [](Session& s) {
             s.editeur->Zone().Definir_limite(2);
             s.Taper("a");
         },
         {"A.PHO", "FIN_DU_TEXTE.PHO"}},
        {"vite, la dernière lettre refusée",
         [](Session& s) {
             s.editeur->Zone().Definir_limite(3);
             s.Taper("ab");
         },
         {"A.PHO", "B.PHO", "FIN_DU_TEXTE.PHO"}},
        {"lecture sous le curseur",
         [](Session& s) {
             s.Appuyer(touche::Fonction(8));
             s.Laisser_finir();
             s.Oublier();
             s.editeur->Zone().Selectionner(0, 0);
             s.Appuyer(touche::droite);
         },
         {"Y.PHO"}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Session session;
        session.Demarrer();
        session.editeur->Zone().Remplacer_texte(U"xy");
        c.geste(session);
        EXPECT_TRUE(session.plateforme.minuterie.Tourne());

        ASSERT_TRUE(Laisser_finir_au_rythme_de_la_minuterie(session));

        EXPECT_EQ(session.Entendu(), c.entendu);
        Attendre_le_repos_complet(session);
    }
}

TEST(ScenarioReposMinuterie, LeReposSeTaitEtUneToucheReveilleLaMinuterie) {
    Session session;
    session.Demarrer();
    session.Tic();
    EXPECT_FALSE(session.plateforme.minuterie.Tourne());
    EXPECT_TRUE(session.Journal().empty());

    for (const char* lettre : {"a", "b"}) {
        session.Taper(lettre);
        EXPECT_TRUE(session.plateforme.minuterie.Tourne());
        ASSERT_TRUE(Laisser_finir_au_rythme_de_la_minuterie(session));
        Attendre_le_repos_complet(session);
    }
    EXPECT_EQ(session.Entendu(), (Lignes{"A.PHO", "B.PHO"}));
    EXPECT_TRUE(session.plateforme.journal.Filtrer("timer").empty());
}

TEST(ScenarioReposMinuterie, LeDepartArreteLaMinuterieSansRetour) {
    Session session;
    session.Demarrer();
    // The leaving's clip still plays when its key's handler ends: the timer is not woken.
    session.Taper("\x1b\x1b\x1b");
    EXPECT_FALSE(session.plateforme.minuterie.Tourne());
    session.Laisser_finir();
    EXPECT_FALSE(session.plateforme.minuterie.Tourne());
    EXPECT_FALSE(session.plateforme.minuterie.active);
}

} // namespace
} // namespace okavire
