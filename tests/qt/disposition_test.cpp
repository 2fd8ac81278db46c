/*
 * Checks where the editor window puts its widgets, what they say at first and how fonts follow the
 * window's size. The scale is tested alone on worked window sizes. The window is then tested at
 * 1272 by 868, where the factor is exactly 2 with no margin, so the expected places are the
 * layout's numbers doubled. The last test takes a size with a fractional factor and a margin, and
 * gets its expected places from the scale itself. No test here shows the window or links an editor
 * to it, so the labels still hold their initial texts.
 */
#include "qt/disposition.h"

#include <QFontInfo>
#include <QScreen>
#include <gtest/gtest.h>

#include "editeur_sur_fenetre.h"
#include "qt/echelle.h"
#include "qt/fenetre_editeur.h"

namespace okavire::qt {
namespace {

// Rectangles given to Double or Placer are in the units of this size; a window of exactly 636 by
// 434 has factor 1.
constexpr QSize taille_disposition{636, 434};

// The window as the window system sizes it: twice the layout's size, so that every place
// of the layout comes out exactly doubled.
class Disposition : public testing::Test {
  protected:
    // The member window is built before this body runs, so it can be resized here. Both 1272 / 636
    // and 868 / 434 give 2.
    Disposition() { Redimensionner(2 * taille_disposition); }

    // Qt holds back the resize event of a hidden widget until it is shown; the helper sends one
    // itself, so the layout is done on return.
    void Redimensionner(QSize taille) { essai::Redimensionner(fenetre, taille); }

    // Holds only for factor 2 without a margin: {344, 0, 281, 153} becomes {688, 0, 562, 306}.
    // Another window size needs Placer.
    static QRect Double(QRect place) {
        return {2 * place.x(), 2 * place.y(), 2 * place.width(), 2 * place.height()};
    }

    Fenetre_editeur fenetre;
};

TEST(Fenetre_plein_ecran, Sans_boutons_elle_couvre_son_ecran) {
    Fenetre_editeur fenetre;
    EXPECT_EQ(fenetre.windowTitle(), "L'OKAVIRE");
    const Qt::WindowFlags drapeaux = fenetre.windowFlags();
    // This flag turns off Qt's default title bar hints, so the title stays while the three buttons
    // are left out.
    EXPECT_TRUE(drapeaux.testFlag(Qt::CustomizeWindowHint));
    EXPECT_TRUE(drapeaux.testFlag(Qt::WindowTitleHint));
    EXPECT_FALSE(drapeaux.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(drapeaux.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(drapeaux.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(fenetre.windowState().testFlag(Qt::WindowFullScreen));
    EXPECT_EQ(fenetre.geometry(), fenetre.screen()->availableGeometry());
}

// The largest factor that keeps the layout's proportions, the layout centred; the edges of
// places that touch still touch once scaled.
TEST(Echelle, Le_plus_grand_facteur_qui_tient_et_la_disposition_au_centre) {
    struct Cas {
        QSize fenetre;
        double facteur;
        QRect disposition;
    };
    // The factor is the smaller of the two ratios. At 1920 by 1080 they are 3.02 and 2.49, so the
    // height decides: the width becomes 636 * 2.4885 = 1582.7, rounded to 1583, and the 337
    // columns left over put 168 on the left. At 1024 by 768 the width decides, and 69 spare rows
    // put 34 above.
    const Cas cas[] = {
        {{636, 434}, 1, {0, 0, 636, 434}},
        {{1272, 868}, 2, {0, 0, 1272, 868}},
        {{1920, 1080}, 1080.0 / 434, {168, 0, 1583, 1080}},
        {{1024, 768}, 1024.0 / 636, {0, 34, 1024, 699}},
        {{3840, 2160}, 2160.0 / 434, {337, 0, 3165, 2160}},
    };
    for (const Cas& un : cas) {
        SCOPED_TRACE(testing::Message() << un.fenetre.width() << "x" << un.fenetre.height());
        const Echelle echelle = Echelle::Pour(un.fenetre, taille_disposition);
        EXPECT_DOUBLE_EQ(echelle.Facteur(), un.facteur);
        EXPECT_EQ(echelle.Placer({{0, 0}, taille_disposition}), un.disposition);
        // These two places meet at 48 + 13 = 61. At 1920 by 1080, rounding top and height
        // separately would end the first at 119 + 32 = 151, while 61 scales to 152: a gap of one
        // row.
        const QRect haut = echelle.Placer({8, 48, 329, 13});
        const QRect bas = echelle.Placer({8, 61, 329, 3});
        // QRect::bottom() is the last row inside, top + height - 1, hence the + 1.
        EXPECT_EQ(haut.bottom() + 1, bas.top());
    }
}

TEST_F(Disposition, La_fenetre_a_la_police_de_la_disposition_a_l_echelle) {
    EXPECT_EQ(QFontInfo(fenetre.font()).family(), "Liberation Sans");
    EXPECT_EQ(fenetre.font().pointSizeF(), 16);
    EXPECT_EQ(fenetre.Echelle_courante().Facteur(), 2);
}

TEST_F(Disposition, La_zone_de_texte_est_au_dessus_du_gros_caractere) {
    EXPECT_EQ(fenetre.Vue().geometry(), Double({344, 0, 281, 153}));
    // Measured in the layout's own font, drawn twice as large.
    EXPECT_EQ(fenetre.Vue().font().pointSizeF(), 8);
    EXPECT_EQ(fenetre.Vue().Facteur(), 2);
    const QLabel& gros = fenetre.Label(Etiquette::gros_caractere);
    EXPECT_EQ(gros.geometry(), Double({344, 104, 281, 417}));
    EXPECT_EQ(gros.text(), " ");
    EXPECT_EQ(gros.alignment(), Qt::AlignHCenter | Qt::AlignTop);
    EXPECT_EQ(gros.palette().color(QPalette::Window), QColor(Qt::white));
    const QFontInfo police(gros.font());
    EXPECT_EQ(police.family(), "Liberation Mono");
    EXPECT_TRUE(police.fixedPitch());
    EXPECT_EQ(police.pixelSize(), 640);
    // The text area is drawn over the giant label where they overlap.
    EXPECT_EQ(fenetre.childAt(800, 240), &fenetre.Vue());
    // The view covers rows 0 to 305 and the label starts at row 208, so row 240 lies in both and
    // row 400 in the label alone.
    EXPECT_EQ(fenetre.childAt(800, 400), &gros);
}

TEST_F(Disposition, Les_etiquettes_d_identite_sont_bleu_clair_et_blanches_au_depart) {
    const std::pair<Etiquette, int> identite[] = {
        {Etiquette::nom_du_produit, 0}, {Etiquette::auteur, 16}, {Etiquette::utilisateur, 32}};
    // Indexed by haut / 16, so tops 0, 16 and 32 pick entries 0, 1 and 2.
    const int blancs[] = {102, 96, 96};
    for (const auto& [etiquette, haut] : identite) {
        const QLabel& label = fenetre.Label(etiquette);
        EXPECT_EQ(label.geometry(), Double({8, haut, 329, 13}));
        EXPECT_EQ(label.text(), QString(blancs[haut / 16], u' '));
        EXPECT_EQ(label.palette().color(QPalette::Window), QColor(0, 255, 255));
        // Without this a child label does not paint its Window colour, and the palette alone would
        // show nothing.
        EXPECT_TRUE(label.autoFillBackground());
    }
    EXPECT_EQ(fenetre.Etiquette_vide().geometry(), Double({344, 144, 288, 13}));
    EXPECT_EQ(fenetre.Etiquette_vide().text(), QString(96, u' '));
}

TEST_F(Disposition, Les_aides_sont_jaunes_une_sous_l_autre_avec_leur_texte_exact) {
    const auto& aides = fenetre.Aides();
    // Stops the test on a mismatch, since the loop indexes both lists with the same rank.
    ASSERT_EQ(aides.size(), disposition::aides.size());
    for (std::size_t rang = 0; rang < aides.size(); ++rang) {
        const QLabel& label = *aides[rang];
        EXPECT_EQ(label.geometry(), Double({8, 48 + 16 * static_cast<int>(rang), 329, 13})) << rang;
        EXPECT_EQ(label.text(), QString::fromUtf8(disposition::aides[rang].legende));
        // QLabel's default format guesses from the content and could take "<Echap>" for a tag.
        EXPECT_EQ(label.textFormat(), Qt::PlainText);
        EXPECT_EQ(label.palette().color(QPalette::Window), QColor(255, 255, 0));
        EXPECT_EQ(label.font().italic(), rang >= 12 && rang <= 14) << rang;
    }
    EXPECT_EQ(aides.front()->text(),
              "F1: charge le fichier \"AIDE.TXT\" en mode \"lecture\" (voir F7 et  F8)");
    EXPECT_EQ(aides[2]->text(),
              "      courant. La précédente version du texte est sauvegardée dans le  ");
    EXPECT_EQ(aides[12]->text(),
              "F9: charge le nom de la mantisse du fichier courant à partir du fichier ");
    EXPECT_EQ(aides.back()->text(), "Touche <Echap> frappée 3 fois: pour quitter le logiciel");
}

// A new size lays the window out again, the layout centred in it.
TEST_F(Disposition, Une_nouvelle_taille_redispose_tout) {
    Redimensionner({1920, 1080});
    const Echelle echelle = Echelle::Pour({1920, 1080}, taille_disposition);
    EXPECT_EQ(fenetre.Vue().geometry(), echelle.Placer({344, 0, 281, 153}));
    EXPECT_EQ(fenetre.Vue().Facteur(), echelle.Facteur());
    EXPECT_EQ(fenetre.Aides().back()->geometry(), echelle.Placer({8, 416, 329, 13}));
    // 320 layout pixels * 2.4885 = 796.3, against 640 at factor 2.
    EXPECT_EQ(QFontInfo(fenetre.Label(Etiquette::gros_caractere).font()).pixelSize(), 796);
    EXPECT_DOUBLE_EQ(fenetre.font().pointSizeF(), 8 * echelle.Facteur());
}

} // namespace
} // namespace okavire::qt
