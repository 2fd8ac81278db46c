#include <gtest/gtest.h>

#include "editeur_sur_fenetre.h"

namespace okavire::qt {
namespace {

using essai::Attendre;
using essai::Taper;

// The Qt timer stops once the editor has nothing pending, so that an idle window costs no
// processor time, and a key starts it again for as long as its clip plays.
TEST(Minuterie_au_repos, S_arrete_apres_le_clip_et_repart_a_la_touche) {
    essai::Editeur_sur_fenetre session;
    session.Demarrer();
    Minuterie_qt& minuterie = session.fenetre.Minuterie();
    EXPECT_TRUE(Attendre([&] { return !minuterie.Est_active(); }));

    Taper(session.fenetre.Vue(), Qt::Key_A, "a");
    EXPECT_TRUE(minuterie.Est_active());
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(minuterie.Est_active());
    EXPECT_FALSE(session.editeur->Son().Son_termine());

    session.simule.wave.Avancer(1000);
    EXPECT_TRUE(Attendre([&] { return !minuterie.Est_active(); }));
    EXPECT_TRUE(session.editeur->Son().Son_termine());
    EXPECT_EQ(session.editeur->Son().Ouvertures_en_cours(), 0u);
}

// A box opened while the timer rests still gets ticks, as it always did.
TEST(Minuterie_au_repos, Une_boite_fait_tourner_la_minuterie_au_repos) {
    essai::Editeur_sur_fenetre session;
    session.Demarrer();
    Minuterie_qt& minuterie = session.fenetre.Minuterie();
    ASSERT_TRUE(Attendre([&] { return !minuterie.Est_active(); }));
    int tics = 0;
    minuterie.Sur_tic([&] {
        ++tics;
        session.editeur->Tic_minuterie();
    });
    bool a_tourne = false;
    QTimer::singleShot(0, [&] {
        a_tourne = Attendre([&] { return tics > 0; });
        QApplication::activeModalWidget()->close();
    });
    session.fenetre.Boite().Afficher_erreur("x");
    EXPECT_TRUE(a_tourne);
}

} // namespace
} // namespace okavire::qt
