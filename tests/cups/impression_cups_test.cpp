// F11 on the real printer: the editor on the simulated platform, printing through the
// test's own CUPS scheduler, whose default queue writes each job to a file.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "core/plateforme/erreur_plateforme.h"
#include "cups/ordonnanceur_test_cups.h"

namespace okavire::cups {
namespace {

using Lignes = std::vector<std::string>;
using Horloge = std::chrono::steady_clock;

const std::uint16_t f11 = touche::Fonction(11);
// Code page 1252: "é", "è", "à", "ç", "œ", "€".
const std::string texte_accentue = "\xe9t\xe9, fr\xe8re, \xe0 \xe7"
                                   "a, c\x9cur, 5 \x80";
const std::string boite_sans_reponse =
    "platform box Impression impossible : le service d'impression ne répond pas.";
// What a loaded machine may add to the printer's bound before its box.
constexpr auto marge = std::chrono::seconds(2);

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

// A scheduler that hangs (stopped, its socket still taking connections): the printer's box
// at the printer's bound, not at the client library's 30 s; F11 silent, the text untouched.
// A second F11 while the first job still waits on the scheduler is refused at once. Once
// the scheduler goes on, the job given up on prints nothing, and the next F11 prints.
TEST_F(ImpressionCups, OrdonnanceurFigeLaBoiteALaBornePuisRienDImprime) {
    Session_cups s;
    s.session.editeur->Memo2.Remplacer_texte(texte_accentue);
    {
        ordonnanceur::Ordonnanceur_fige fige;
        for (const auto& [plus_tot, plus_tard] :
             {std::pair{systeme::Imprimante_cups::attente_maximale,
                        systeme::Imprimante_cups::attente_maximale + marge},
              std::pair{std::chrono::seconds(0), marge}}) {
            SCOPED_TRACE(plus_tot.count());
            s.session.Oublier();
            const Horloge::time_point debut = Horloge::now();

            s.session.Appuyer(f11);

            const auto duree = Horloge::now() - debut;
            EXPECT_GE(duree, plus_tot);
            EXPECT_LT(duree, plus_tard);
            EXPECT_EQ(s.session.Boites(), Lignes{boite_sans_reponse});
            EXPECT_TRUE(s.session.Entendu().empty());
            EXPECT_EQ(s.session.Texte(), texte_accentue);
        }
    }
    // The first job's thread ends as soon as the scheduler answers it; until then F11 is
    // refused.
    const auto limite = Horloge::now() + marge;
    do {
        s.session.Oublier();
        s.session.editeur->Memo2.Remplacer_texte("ensuite");
        deja_ = ordonnanceur::Travaux_termines();
        s.session.Appuyer(f11);
    } while (!s.session.Boites().empty() && Horloge::now() < limite);
    EXPECT_EQ(ordonnanceur::Attendre_impression(deja_), "ensuite\n");
    EXPECT_EQ(s.session.Entendu(), Lignes{"F11.PHO"});
}

// Waits as the window does, but gives up as soon as the scheduler holds the job: its thread
// is then in the middle of it.
class Attente_jusqu_au_travail : public systeme::Attente_travail {
  public:
    void Attendre(Instant limite, const std::function<bool()>& termine) override {
        while (!termine() && Horloge::now() < limite) {
            travail = ordonnanceur::Travail_actif();
            if (travail != 0) {
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    void Reveiller() override {}

    int travail = 0;
};

// A job given up on once the scheduler holds it is cancelled by its thread: nothing of it
// is printed. Its text is long enough to be still on its way when given up on.
TEST_F(ImpressionCups, UnTravailAbandonneEstAnnule) {
    constexpr int lignes = 150'000;
    const std::string ligne(55, 'x');
    Attente_jusqu_au_travail attente;
    systeme::Imprimante_cups imprimante(attente);
    imprimante.Ouvrir();
    for (int i = 0; i < lignes; ++i) {
        imprimante.Ecrire_ligne(ligne);
    }

    try {
        imprimante.Fermer();
        ADD_FAILURE() << "the job ended before it was given up on";
    } catch (const Erreur_plateforme& erreur) {
        EXPECT_EQ("platform box " + std::string(erreur.what()), boite_sans_reponse);
    }

    ASSERT_NE(attente.travail, 0);
    EXPECT_EQ(ordonnanceur::Attendre_fin_travail(attente.travail), IPP_JSTATE_CANCELED);
    EXPECT_FALSE(ordonnanceur::Sortie_existe());
}

} // namespace
} // namespace okavire::cups
