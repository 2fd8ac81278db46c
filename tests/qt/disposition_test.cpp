#include "qt/disposition.h"

#include <QFontInfo>
#include <QScreen>
#include <gtest/gtest.h>

#include "qt/fenetre_editeur.h"

namespace okavire::qt {
namespace {

class Disposition : public testing::Test {
  protected:
    Fenetre_editeur fenetre;
};

TEST_F(Disposition, La_fenetre_est_fixe_sans_boutons_et_en_haut_a_gauche) {
    EXPECT_EQ(fenetre.windowTitle(), "L'OKAVIRE");
    EXPECT_EQ(fenetre.size(), QSize(636, 434));
    EXPECT_EQ(fenetre.minimumSize(), fenetre.maximumSize());
    const Qt::WindowFlags drapeaux = fenetre.windowFlags();
    EXPECT_TRUE(drapeaux.testFlag(Qt::CustomizeWindowHint));
    EXPECT_TRUE(drapeaux.testFlag(Qt::WindowTitleHint));
    EXPECT_FALSE(drapeaux.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(drapeaux.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(drapeaux.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(fenetre.pos(), fenetre.screen()->availableGeometry().topLeft());
    EXPECT_EQ(QFontInfo(fenetre.font()).family(), "Liberation Sans");
    EXPECT_EQ(fenetre.font().pointSize(), 8);
}

TEST_F(Disposition, La_zone_de_texte_est_au_dessus_du_gros_caractere) {
    EXPECT_EQ(fenetre.Vue().geometry(), QRect(344, 0, 281, 153));
    EXPECT_EQ(fenetre.Vue().font(), fenetre.font());
    const QLabel& gros = fenetre.Label(Etiquette::gros_caractere);
    EXPECT_EQ(gros.geometry(), QRect(344, 104, 281, 417));
    EXPECT_EQ(gros.text(), " ");
    EXPECT_EQ(gros.alignment(), Qt::AlignHCenter | Qt::AlignTop);
    EXPECT_EQ(gros.palette().color(QPalette::Window), QColor(Qt::white));
    const QFontInfo police(gros.font());
    EXPECT_EQ(police.family(), "Liberation Mono");
    EXPECT_TRUE(police.fixedPitch());
    EXPECT_EQ(police.pixelSize(), 320);
    // The text area is drawn over the giant label where they overlap.
    EXPECT_EQ(fenetre.childAt(400, 120), &fenetre.Vue());
    EXPECT_EQ(fenetre.childAt(400, 200), &gros);
}

TEST_F(Disposition, Les_etiquettes_d_identite_sont_bleu_clair_et_blanches_au_depart) {
    const std::pair<Etiquette, int> identite[] = {
        {Etiquette::nom_du_produit, 0}, {Etiquette::auteur, 16}, {Etiquette::utilisateur, 32}};
    const int blancs[] = {102, 96, 96};
    for (const auto& [etiquette, haut] : identite) {
        const QLabel& label = fenetre.Label(etiquette);
        EXPECT_EQ(label.geometry(), QRect(8, haut, 329, 13));
        EXPECT_EQ(label.text(), QString(blancs[haut / 16], u' '));
        EXPECT_EQ(label.palette().color(QPalette::Window), QColor(0, 255, 255));
        EXPECT_TRUE(label.autoFillBackground());
    }
    EXPECT_EQ(fenetre.Etiquette_vide().geometry(), QRect(344, 144, 288, 13));
    EXPECT_EQ(fenetre.Etiquette_vide().text(), QString(96, u' '));
}

TEST_F(Disposition, Les_aides_sont_jaunes_une_sous_l_autre_avec_leur_texte_exact) {
    const auto& aides = fenetre.Aides();
    ASSERT_EQ(aides.size(), disposition::aides.size());
    for (std::size_t rang = 0; rang < aides.size(); ++rang) {
        const QLabel& label = *aides[rang];
        EXPECT_EQ(label.geometry(), QRect(8, 48 + 16 * static_cast<int>(rang), 329, 13)) << rang;
        EXPECT_EQ(label.text(), QString::fromUtf8(disposition::aides[rang].legende));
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
    EXPECT_EQ(aides.back()->geometry().top(), 416);
    EXPECT_EQ(aides.back()->text(), "Touche <Echap> frappée 3 fois: pour quitter le logiciel");
}

} // namespace
} // namespace okavire::qt
