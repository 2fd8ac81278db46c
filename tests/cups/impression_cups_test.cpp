// F11 on the real printer: the editor on the simulated platform, printing through the
// test's own CUPS scheduler, whose default queue writes each job to a file.
#include <gtest/gtest.h>

#include <functional>

#include "cups/ordonnanceur_test_cups.h"

namespace okavire::cups {
namespace {

using Lignes = std::vector<std::string>;

const std::uint16_t f11 = touche::Fonction(11);
// Code page 1252: "é", "è", "à", "ç", "œ", "€".
const std::string texte_accentue = "\xe9t\xe9, fr\xe8re, \xe0 \xe7"
                                   "a, c\x9cur, 5 \x80";

class ImpressionCups : public testing::Test {
  protected:
    void SetUp() override {
        ordonnanceur::Effacer_sortie();
        deja_ = ordonnanceur::Travaux_termines();
    }

    // Prints the text with F11 and gives what the queue wrote.
    std::string Imprimer(Session_cups& s, const std::string& texte) {
        s.session.editeur->Memo2.Remplacer_texte(texte);
        s.session.Appuyer(f11);
        return ordonnanceur::Attendre_impression(deja_);
    }

    int deja_ = 0;
};

TEST_F(ImpressionCups, F11ImprimeLesLignesAfficheesEnUtf8PuisParle) {
    Session_cups s;
    // 281 pixels hold 40 characters of the simulated font: the paragraph shows as two lines.
    const std::string texte =
        texte_accentue + "\r\n\r\nUn paragraphe assez long pour tenir sur deux lignes.\r\n";

    EXPECT_EQ(Imprimer(s, texte), "\xc3\xa9t\xc3\xa9, fr\xc3\xa8re, \xc3\xa0 \xc3\xa7"
                                  "a, c\xc5\x93ur, 5 \xe2\x82\xac\n"
                                  "\n"
                                  // The text queue drops a line's trailing spaces.
                                  "Un paragraphe assez long pour tenir sur\n"
                                  "deux lignes.\n");
    EXPECT_TRUE(s.session.Boites().empty());
    EXPECT_EQ(s.session.Entendu(), Lignes{"F11.PHO"});
    EXPECT_EQ(s.session.Texte(), texte);
}

// The scheduler refuses a job without a document: an empty text is no failure, and
// prints nothing.
TEST_F(ImpressionCups, UnTexteVideNeMontreAucuneBoite) {
    Session_cups s;

    s.session.Appuyer(f11);

    EXPECT_TRUE(s.session.Boites().empty());
    EXPECT_EQ(s.session.Entendu(), Lignes{"F11.PHO"});
    EXPECT_FALSE(ordonnanceur::Sortie_existe());
    // The empty job ended cancelled: the next print counts from there.
    deja_ = ordonnanceur::Travaux_termines();
    EXPECT_EQ(Imprimer(s, "ensuite"), "ensuite\n");
}

// A printer that cannot be reached: the framework's box with the reason, F11 silent, the
// text untouched, no job; once the printer is back, F11 prints again.
TEST_F(ImpressionCups, SansImprimanteLaBoiteEtRienDImprime) {
    struct Cas {
        const char* nom;
        const char* panne;
        const char* retour;
        std::string boite;
    };
    const Cas cas[] = {
        {"pas d'imprimante par défaut", "supprimer", "cups-file-texte",
         "platform box Impression impossible : aucune imprimante par défaut (No default "
         "destination)."},
        {"ordonnanceur arrêté", "cups-arreter", "cups-demarrer",
         "platform box Impression impossible : aucune imprimante par défaut (No default "
         "destination)."},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        ordonnanceur::Effacer_sortie();
        Session_cups s;
        s.session.editeur->Memo2.Remplacer_texte(texte_accentue);
        ASSERT_TRUE(std::string(c.panne) == "supprimer" ? ordonnanceur::Supprimer_file()
                                                        : ordonnanceur::Outil(c.panne));

        s.session.Appuyer(f11);

        EXPECT_EQ(s.session.Boites(), Lignes{c.boite});
        EXPECT_TRUE(s.session.Entendu().empty());
        EXPECT_EQ(s.session.editeur->etat.touche_etendue, 1);
        EXPECT_EQ(s.session.Texte(), texte_accentue);
        EXPECT_FALSE(ordonnanceur::Sortie_existe());

        ASSERT_TRUE(ordonnanceur::Outil(c.retour));
        s.session.Oublier();
        deja_ = ordonnanceur::Travaux_termines();
        EXPECT_EQ(Imprimer(s, "encore"), "encore\n");
        EXPECT_EQ(s.session.Entendu(), Lignes{"F11.PHO"});
    }
}

// The real printer, with the scheduler stopped at a chosen moment of the job.
class Imprimante_interrompue : public Imprimante {
  public:
    Imprimante_interrompue(Imprimante& reelle, bool avant_les_lignes)
        : reelle_(reelle), avant_les_lignes_(avant_les_lignes) {}
    void Ouvrir() override {
        reelle_.Ouvrir();
        if (avant_les_lignes_) {
            ordonnanceur::Outil("cups-arreter");
        }
    }
    void Ecrire_ligne(std::string_view ligne) override { reelle_.Ecrire_ligne(ligne); }
    void Fermer() override {
        if (!avant_les_lignes_) {
            ordonnanceur::Outil("cups-arreter");
        }
        reelle_.Fermer();
    }

  private:
    Imprimante& reelle_;
    bool avant_les_lignes_;
};

TEST_F(ImpressionCups, OrdonnanceurArretePendantF11LaBoiteEtRienDePerdu) {
    for (const bool avant_les_lignes : {true, false}) {
        SCOPED_TRACE(avant_les_lignes ? "avant les lignes" : "avant la fin");
        systeme::Imprimante_cups reelle;
        Imprimante_interrompue interrompue(reelle, avant_les_lignes);
        Session_cups s(interrompue);
        const int deja = ordonnanceur::Travaux_termines();
        s.session.editeur->Memo2.Remplacer_texte(texte_accentue);

        s.session.Appuyer(f11);

        const Lignes boites = s.session.Boites();
        ASSERT_EQ(boites.size(), 1u);
        EXPECT_TRUE(boites[0].starts_with("platform box Impression "));
        EXPECT_TRUE(s.session.Entendu().empty());
        EXPECT_EQ(s.session.Texte(), texte_accentue);

        // Started again, the scheduler prints the next F11, and only that one.
        ASSERT_TRUE(ordonnanceur::Outil("cups-demarrer"));
        Session_cups apres;
        deja_ = deja;
        EXPECT_EQ(Imprimer(apres, "apr\xe8s"), "apr\xc3\xa8s\n");
        EXPECT_EQ(ordonnanceur::Travaux_termines(), deja + 1);
    }
}

} // namespace
} // namespace okavire::cups
