// Every label shows its whole text: measured with the font the window gives it, against its
// box, once the identity captions are written as the start-up writes them, at the sizes of
// today's screens.
#include <QFontMetrics>
#include <gtest/gtest.h>

#include "core/editeur/identite.h"
#include "editeur_sur_fenetre.h"
#include "qt/fenetre_editeur.h"
#include "qt/police_etiquettes.h"

namespace okavire::qt {
namespace {

class Etiquettes_entieres : public testing::Test {
  protected:
    Etiquettes_entieres() {
        for (const auto& [etiquette, legende] : Legendes_identite()) {
            fenetre.Etiquettes().Definir_legende(etiquette, legende);
        }
        labels.assign(fenetre.Aides().begin(), fenetre.Aides().end());
        for (const Etiquette etiquette :
             {Etiquette::nom_du_produit, Etiquette::auteur, Etiquette::utilisateur}) {
            labels.push_back(&fenetre.Label(etiquette));
        }
        labels.push_back(&fenetre.Etiquette_vide());
    }

    void Verifier_police_commune() const;

    Fenetre_editeur fenetre;
    std::vector<QLabel*> labels;
};

const QSize tailles[] = {{636, 434}, {1024, 768}, {1920, 1080}, {3840, 2160}};

TEST_F(Etiquettes_entieres, Chaque_texte_tient_dans_sa_boite_avec_la_police_du_label) {
    for (const QSize taille : tailles) {
        essai::Redimensionner(fenetre, taille);
        for (const QLabel* label : labels) {
            const QFontMetrics mesure(label->font());
            EXPECT_LE(mesure.horizontalAdvance(label->text()), label->contentsRect().width())
                << taille.width() << " " << label->text().toStdString();
            EXPECT_LE(mesure.height(), label->contentsRect().height())
                << taille.width() << " " << label->text().toStdString();
            EXPECT_FALSE(label->wordWrap());
        }
    }
}

// One size for all, the largest that fits: a step larger cuts some text, unless the size is
// already the window's own.
TEST_F(Etiquettes_entieres, La_police_est_la_meme_pour_tous_et_la_plus_grande_qui_tient) {
    for (const QSize taille : tailles) {
        SCOPED_TRACE(taille.width());
        essai::Redimensionner(fenetre, taille);
        Verifier_police_commune();
    }
}

void Etiquettes_entieres::Verifier_police_commune() const {
    const QFont police = labels.front()->font();
    for (const QLabel* label : labels) {
        EXPECT_EQ(label->font().family(), fenetre.font().family());
        EXPECT_EQ(label->font().pointSizeF(), police.pointSizeF());
    }
    EXPECT_LE(police.pointSizeF(), fenetre.font().pointSizeF());
    if (police.pointSizeF() < fenetre.font().pointSizeF()) {
        QFont plus_grande = police;
        plus_grande.setPointSizeF(police.pointSizeF() + pas_police_points);
        EXPECT_FALSE(std::ranges::all_of(labels, [&plus_grande](const QLabel* label) {
            return Tient_dans(*label, label->text(), plus_grande);
        }));
    }
}

} // namespace
} // namespace okavire::qt
