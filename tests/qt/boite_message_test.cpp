/*
 * Opens real message boxes over the editor window and checks their content, and that the window's
 * timer goes on ticking behind them. Showing a box blocks the caller until it is closed, so each
 * test first queues a callback that runs in the box's event loop, looks at the box and presses OK.
 */
#include "qt/boite_message_qt.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <gtest/gtest.h>

#include "editeur_sur_fenetre.h"
#include "qt/fenetre_editeur.h"

namespace okavire::qt {
namespace {

using essai::Attendre;

// What a test saw of the box while it was open.
struct Vue_de_boite {
    QString titre;
    QString texte;
    QMessageBox::Icon icone = QMessageBox::NoIcon;
    QMessageBox::StandardButtons boutons;
    bool minuteur_a_tourne = false;
};

class Boite : public testing::Test {
  protected:
    Boite() {
        fenetre.Minuterie().Sur_tic([this] { ++tics; });
    }

    // Once the box is open: notes what it shows, waits for the timer to tick a few times
    // more, then presses its button.
    void Regarder_puis_fermer() {
        // Must be queued before the box is shown, since the showing call does not return until the
        // click below. Without that click the test would hang.
        QTimer::singleShot(0, [this] {
            Attendre([] { return QApplication::activeModalWidget() != nullptr; });
            auto* boite = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(boite, nullptr);
            vue.titre = boite->windowTitle();
            vue.texte = boite->text();
            vue.icone = boite->icon();
            vue.boutons = boite->standardButtons();
            // Counting starts from here, so ticks from before the box opened do not pass for ticks
            // behind it.
            const int depart = tics;
            vue.minuteur_a_tourne = Attendre([&] { return tics >= depart + 3; });
            boite->button(QMessageBox::Ok)->click();
        });
    }

    Fenetre_editeur fenetre;
    int tics = 0;
    Vue_de_boite vue;
};

TEST_F(Boite, L_erreur_de_l_editeur_a_son_icone_son_titre_et_un_bouton_OK) {
    fenetre.show();
    Regarder_puis_fermer();
    fenetre.Boite().Afficher_erreur("Erreur d'écriture n°2");
    EXPECT_EQ(vue.titre, "Erreur");
    EXPECT_EQ(vue.texte, "Erreur d'écriture n°2");
    EXPECT_EQ(vue.icone, QMessageBox::Critical);
    EXPECT_EQ(vue.boutons, QMessageBox::Ok);
    EXPECT_TRUE(vue.minuteur_a_tourne);
    // Focus may come back to the text area a few events after the box closes, hence the wait.
    EXPECT_TRUE(Attendre([this] { return QApplication::focusWidget() == &fenetre.Vue(); }));
}

TEST_F(Boite, L_erreur_de_l_imprimante_montre_son_texte) {
    Regarder_puis_fermer();
    fenetre.Boite().Afficher_erreur_plateforme("No default destination.");
    EXPECT_EQ(vue.texte, "No default destination.");
    EXPECT_EQ(vue.icone, QMessageBox::Critical);
    EXPECT_EQ(vue.boutons, QMessageBox::Ok);
    EXPECT_TRUE(vue.minuteur_a_tourne);
}

// A box opened by a tick: the timer still ticks while it is open.
TEST_F(Boite, Le_minuteur_tourne_pendant_une_boite_ouverte_par_son_propre_tic) {
    bool ouverte = false;
    fenetre.Minuterie().Sur_tic([&] {
        // This handler keeps counting because Regarder_puis_fermer waits on tics.
        ++tics;
        if (!ouverte) {
            // Set before the box opens: the timer calls this handler again while the box is up,
            // and each call would otherwise open another one.
            ouverte = true;
            Regarder_puis_fermer();
            fenetre.Boite().Afficher_erreur("n°1");
        }
    });
    EXPECT_TRUE(Attendre([&] { return ouverte && QApplication::activeModalWidget() == nullptr; }));
    EXPECT_TRUE(vue.minuteur_a_tourne);
    EXPECT_TRUE(fenetre.Minuterie().Est_active());
}

TEST_F(Boite, Un_minuteur_arrete_reste_arrete_pendant_la_boite) {
    fenetre.Minuterie().Desactiver();
    // Regarder_puis_fermer would not do here: it waits for three more ticks, which a stopped timer
    // does not give, and would use up its 10 s.
    QTimer::singleShot(0, [] {
        Attendre([] { return QApplication::activeModalWidget() != nullptr; });
        qobject_cast<QMessageBox*>(QApplication::activeModalWidget())
            ->button(QMessageBox::Ok)
            ->click();
    });
    fenetre.Boite().Afficher_erreur("x");
    EXPECT_FALSE(fenetre.Minuterie().Est_active());
    EXPECT_EQ(tics, 0);
}

} // namespace
} // namespace okavire::qt
