/*
 * Drives a real editor through the real window: key, input method and mouse events go to the text
 * view, and the results are read from the editor's text, the giant label, the timer and the
 * simulated devices' journal. The fixture shows the window and waits for start-up before each
 * test; the drawing test builds its own session because it must watch from before the first
 * showing. Events that are sent take effect before the call returns, while posted events and
 * timers need the event loop to run, which is what Attendre does.
 */
#include "qt/fenetre_editeur.h"

#include <QInputMethodEvent>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>

#include "core/codage/cp1252.h"

#include "editeur_sur_fenetre.h"

namespace okavire::qt {
namespace {

using essai::Attendre;
using essai::Taper;

// Calls its function at each drawing of the widget it watches.
class Espion_dessin : public QObject {
  public:
    explicit Espion_dessin(std::function<void()> au_dessin) : au_dessin_(std::move(au_dessin)) {}
    // A filter runs before the widget gets the event, so the function sees the state just before
    // the drawing. Returning false lets the drawing go on.
    bool eventFilter(QObject*, QEvent* evenement) override {
        if (evenement->type() == QEvent::Paint) {
            au_dessin_();
        }
        return false;
    }

  private:
    std::function<void()> au_dessin_;
};

class Fenetre_reliee : public testing::Test {
  protected:
    void SetUp() override { session.Demarrer(); }

    Vue_texte_qt& Vue() { return session.fenetre.Vue(); }
    // Code page bytes, one per character, so expected texts are written as "\xE9" for "é".
    std::string Texte() { return Vers_cp1252(session.editeur->Zone().Texte()); }
    QString Gros_caractere() { return session.fenetre.Label(Etiquette::gros_caractere).text(); }

    essai::Editeur_sur_fenetre session;
};

TEST_F(Fenetre_reliee, La_premiere_apparition_demarre_l_editeur_une_fois) {
    EXPECT_EQ(session.simule.journal.Filtrer("screensaver read").size(), 1u);
    // The label holds only blanks until start-up writes the product's caption.
    EXPECT_FALSE(session.fenetre.Label(Etiquette::nom_du_produit).text().trimmed().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), &Vue());
    session.fenetre.hide();
    session.fenetre.show();
    session.fenetre.activateWindow();
    // Runs whatever the second showing may have queued, so that a second start-up would be in the
    // journal before the count.
    QApplication::processEvents();
    EXPECT_EQ(session.simule.journal.Filtrer("screensaver read").size(), 1u);
}

// The window is drawn before the start-up holds the event loop; one that is never drawn
// starts the editor all the same.
TEST(Fenetre_au_demarrage, Dessinee_avant_que_l_editeur_demarre_ou_demarre_sans_dessin) {
    for (const bool dessinee : {true, false}) {
        SCOPED_TRACE(dessinee ? "drawn" : "never drawn");
        essai::Editeur_sur_fenetre session;
        // With updates disabled Qt sends the window no paint events, which makes the "never drawn"
        // case.
        session.fenetre.setUpdatesEnabled(dessinee);
        // Keeps the journal's count at the first drawing only; it stays empty if no drawing comes,
        // which differs from a drawing that found 0 entries.
        std::optional<std::size_t> demarrages_au_dessin;
        Espion_dessin espion([&] {
            if (!demarrages_au_dessin) {
                demarrages_au_dessin = session.simule.journal.Filtrer("screensaver").size();
            }
        });
        // Must be in place before Demarrer shows the window, or the first drawing would be missed.
        session.fenetre.installEventFilter(&espion);
        session.Demarrer();
        session.fenetre.removeEventFilter(&espion);
        EXPECT_EQ(session.simule.journal.Filtrer("screensaver read").size(), 1u);
        if (dessinee) {
            EXPECT_EQ(demarrages_au_dessin, std::optional<std::size_t>(0));
        } else {
            EXPECT_FALSE(demarrages_au_dessin.has_value());
        }
    }
}

TEST_F(Fenetre_reliee, Les_touches_tapees_atteignent_l_editeur_et_le_gros_caractere) {
    Taper(Vue(), Qt::Key_A, "a");
    Taper(Vue(), Qt::Key_Eacute, "é");
    EXPECT_EQ(Texte(), "a\xE9");
    EXPECT_EQ(Gros_caractere(), "é");
    Taper(Vue(), Qt::Key_Backspace, "\b");
    EXPECT_EQ(Texte(), "a");
    // After an erasure the giant label shows "~", not the letter left before the caret.
    EXPECT_EQ(Gros_caractere(), "~");
    Taper(Vue(), Qt::Key_Return, "\r");
    Taper(Vue(), Qt::Key_B, "b");
    Taper(Vue(), Qt::Key_Left);
    EXPECT_EQ(Texte(), "a\r\nb");
    // Return puts in two characters, so the text is 4 long: the caret stands at 4 after "b", and
    // Left brings it to 3.
    EXPECT_EQ(session.editeur->Zone().Position_curseur(), 3u);
}

TEST_F(Fenetre_reliee, Une_lettre_composee_passe_par_le_seul_chemin_des_caracteres) {
    // A capital accented letter is not one the editor types.
    for (const QString& compose : {QString("ê"), QString("Ï"), QString("ë")}) {
        // An input method commits text without a key press. "Ï" comes between two accepted
        // letters, so the test also shows that a refused one does not stop the next.
        QInputMethodEvent saisie;
        saisie.setCommitString(compose);
        QApplication::sendEvent(&Vue(), &saisie);
    }
    EXPECT_EQ(Texte(), "\xEA\xEB");
    EXPECT_EQ(Gros_caractere(), "ë");
}

TEST_F(Fenetre_reliee, La_touche_tabulation_reste_dans_la_zone_de_texte) {
    // Qt normally takes Tab to move the focus to another widget.
    Taper(Vue(), Qt::Key_Tab, "\t");
    EXPECT_EQ(QApplication::focusWidget(), &Vue());
}

// The ink's height of what the view draws.
int Hauteur_encre(QWidget& vue) {
    const QImage image = vue.grab().toImage();
    // These starting values lie outside the image, so the first dark row replaces both. With no
    // ink the result is negative: -306 for an image 306 rows high.
    int haut = image.height();
    int bas = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Pale pixels on the smoothed edges of letters do not count as ink.
            if (qGray(image.pixel(x, y)) < 128) {
                haut = std::min(haut, y);
                bas = y;
            }
        }
    }
    return bas - haut + 1;
}

// The view draws the model's text twice as large in a window twice the layout's size, and
// a click goes back to the model's pixels: the text's lines do not change with the scale.
TEST_F(Fenetre_reliee, La_zone_de_texte_a_l_echelle_dessine_et_clique_en_grand) {
    Taper(Vue(), Qt::Key_A, "a");
    Taper(Vue(), Qt::Key_B, "b");
    std::map<int, int> hauteurs;
    for (const int facteur : {1, 2}) {
        essai::Redimensionner(session.fenetre, facteur * QSize(636, 434));
        // Stops here on a wrong factor, since the heights and clicks below would mean nothing.
        ASSERT_EQ(Vue().Facteur(), facteur);
        // Without the caret, which a click brings back.
        Vue().clearFocus();
        hauteurs[facteur] = Hauteur_encre(Vue());
        // In the model's pixels, which is why the click multiplies it by the factor. If "a" were 5
        // wide, the second click would be at 6, then at 12 in the doubled window, and both must
        // give position 1.
        const int largeur_a = Vue().Largeur(U"a");
        for (const auto& [x, position] : {std::pair{0, 0u}, {largeur_a + 1, 1u}}) {
            const QPointF point(facteur * x, facteur);
            QMouseEvent clic(QEvent::MouseButtonPress, point, Vue().mapToGlobal(point),
                             Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(&Vue(), &clic);
            EXPECT_EQ(session.editeur->Zone().Position_curseur(), position) << facteur;
        }
    }
    // Each height is rounded to whole rows, so the doubled one may be off by a row or two.
    EXPECT_NEAR(hauteurs[2], 2 * hauteurs[1], 2);
}

// The flush drops what waits for the window when it starts, and nothing typed after.
TEST_F(Fenetre_reliee, Le_vidage_ne_retire_que_les_touches_en_attente) {
    auto Poster = [this](int cle, const char* texte) {
        // postEvent takes ownership of the event, which must therefore be allocated with new.
        // Nothing is delivered until the loop runs, so the keys stay waiting.
        QApplication::postEvent(&Vue(),
                                new QKeyEvent(QEvent::KeyPress, cle, Qt::NoModifier, texte));
        QApplication::postEvent(&Vue(),
                                new QKeyEvent(QEvent::KeyRelease, cle, Qt::NoModifier, texte));
    };
    bool minuteur_passe = false;
    Poster(Qt::Key_X, "x");
    Poster(Qt::Key_Y, "y");
    // Queued before the flush to show that the flush leaves events other than keys to run.
    QTimer::singleShot(0, [&] { minuteur_passe = true; });
    EXPECT_TRUE(session.fenetre.Retirer_message_touche());
    Poster(Qt::Key_Z, "z");
    // False although "z" is waiting: the flush begun by the call above does not reach keys posted
    // since.
    EXPECT_FALSE(session.fenetre.Retirer_message_touche());
    Attendre([this] { return !Texte().empty(); });
    // Neither "x" nor "y" arrived, so both were dropped, not just the first.
    EXPECT_EQ(Texte(), "z");
    EXPECT_TRUE(minuteur_passe);
    EXPECT_FALSE(session.fenetre.Retirer_message_touche());
}

TEST_F(Fenetre_reliee, Le_minuteur_fait_tourner_l_editeur) {
    // The letter's clip stays playing until the simulated card moves on; the tick then
    // notices its end.
    Taper(Vue(), Qt::Key_A, "a");
    // The simulated card does not advance by itself, so the clip cannot have ended yet.
    EXPECT_FALSE(session.editeur->Son().Son_termine());
    session.simule.wave.Avancer(1000);
    // The editor learns of the end at a timer tick, so the loop has to run before the check can
    // hold.
    EXPECT_TRUE(Attendre([this] { return session.editeur->Son().Son_termine(); }));
}

TEST_F(Fenetre_reliee, Trois_echap_ferment_la_fenetre_et_appellent_la_sortie) {
    int sorties = 0;
    int fermetures_systeme = 0;
    session.fenetre.Sur_fermeture([&] { ++sorties; });
    session.fenetre.Sur_fermeture_systeme([&] { ++fermetures_systeme; });
    for (int fois = 0; fois < 3; ++fois) {
        Taper(Vue(), Qt::Key_Escape, "\x1b");
    }
    // Leaving from the editor calls the exit callback exactly once, and closing the window that
    // way must not also count as a system close.
    EXPECT_EQ(sorties, 1);
    EXPECT_EQ(fermetures_systeme, 0);
    EXPECT_FALSE(session.fenetre.isVisible());
    EXPECT_FALSE(session.fenetre.Minuterie().Est_active());
}

TEST_F(Fenetre_reliee, Une_fermeture_par_le_systeme_appelle_son_propre_rappel) {
    int sorties = 0;
    int fermetures_systeme = 0;
    session.fenetre.Sur_fermeture([&] { ++sorties; });
    session.fenetre.Sur_fermeture_systeme([&] { ++fermetures_systeme; });
    // Closes the window without going through the editor, so only the system callback may run; the
    // two tests together keep the two paths apart.
    session.fenetre.close();
    EXPECT_EQ(sorties, 0);
    EXPECT_EQ(fermetures_systeme, 1);
}

} // namespace
} // namespace okavire::qt
