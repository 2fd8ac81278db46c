// F11 on the real printer: the editor on the simulated platform, printing through the
// test's own CUPS scheduler, whose default queue writes each job to a file.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

#include "core/codage/cp1252.h"
#include "core/plateforme/erreur_plateforme.h"
#include "cups/ordonnanceur_test_cups.h"
#include "linux/impression/envoi_en_fond.h"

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
        s.session.editeur->Zone().Remplacer_texte(Depuis_cp1252(texte));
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
        s.session.editeur->Zone().Remplacer_texte(Depuis_cp1252(texte_accentue));
        ASSERT_TRUE(std::string(c.panne) == "supprimer" ? ordonnanceur::Supprimer_file()
                                                        : ordonnanceur::Outil(c.panne));

        s.session.Appuyer(f11);

        EXPECT_EQ(s.session.Boites(), Lignes{c.boite});
        EXPECT_TRUE(s.session.Entendu().empty());
        EXPECT_TRUE(s.session.editeur->Parole().Touche_etendue());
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
        s.session.editeur->Zone().Remplacer_texte(Depuis_cp1252(texte_accentue));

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
    s.session.editeur->Zone().Remplacer_texte(Depuis_cp1252(texte_accentue));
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
        s.session.editeur->Zone().Remplacer_texte(U"ensuite");
        deja_ = ordonnanceur::Travaux_termines();
        s.session.Appuyer(f11);
    } while (!s.session.Boites().empty() && Horloge::now() < limite);
    EXPECT_EQ(ordonnanceur::Attendre_impression(deja_), "ensuite\n");
    EXPECT_EQ(s.session.Entendu(), Lignes{"F11.PHO"});
}

// The job's thread held after its first piece of the document, until the test lets it go
// on: the waiter gives up while the job is certainly in the middle of its document,
// whatever the machine's load. The client library's own functions do the work.
namespace morceau_retenu {

std::mutex mutex;
std::condition_variable changement;
bool envoye = false;
bool reprendre = false;
int travail = 0;
systeme::Fonctions_cups reelles;

int Creer_travail(http_t* connexion, const char* nom, const char* titre, int nombre,
                  cups_option_t* options) {
    const int id = reelles.cupsCreateJob(connexion, nom, titre, nombre, options);
    const std::lock_guard verrou(mutex);
    travail = id;
    return id;
}

http_status_t Ecrire(http_t* connexion, const char* donnees, std::size_t taille) {
    const http_status_t etat = reelles.cupsWriteRequestData(connexion, donnees, taille);
    std::unique_lock verrou(mutex);
    envoye = true;
    changement.notify_all();
    changement.wait(verrou, [] { return reprendre; });
    return etat;
}

void Reprendre() {
    const std::lock_guard verrou(mutex);
    reprendre = true;
    changement.notify_all();
}

int Travail() {
    const std::lock_guard verrou(mutex);
    return travail;
}

void Remettre_a_zero(const systeme::Fonctions_cups& cups) {
    const std::lock_guard verrou(mutex);
    envoye = false;
    reprendre = false;
    travail = 0;
    reelles = cups;
}

// Waits as the window does, and gives up once the first piece is sent.
class Attente : public systeme::Attente_travail {
  public:
    void Attendre(Instant limite, const std::function<bool()>& termine) override {
        std::unique_lock verrou(mutex);
        changement.wait_until(verrou, limite, [&termine] { return envoye || termine(); });
    }
    void Reveiller() override {
        const std::lock_guard verrou(mutex);
        changement.notify_all();
    }
};

} // namespace morceau_retenu

// A job given up on in the middle of its document is cancelled by its thread once that
// thread goes on: nothing of it is printed. Until then the next print is refused.
TEST_F(ImpressionCups, UnTravailAbandonneEstAnnule) {
    systeme::Bibliotheque_cups bibliotheque;
    morceau_retenu::Remettre_a_zero(bibliotheque.Charger());
    systeme::Fonctions_cups cups = morceau_retenu::reelles;
    cups.cupsCreateJob = &morceau_retenu::Creer_travail;
    cups.cupsWriteRequestData = &morceau_retenu::Ecrire;
    // Three pieces of the document: the thread stops between the first two.
    const std::string texte(3 * 64 * 1024, 'x');
    morceau_retenu::Attente attente;
    systeme::Envoi_en_fond envoi;

    try {
        // The bound only turns a thread that never sends into a failure.
        envoi.Envoyer(cups, texte, attente, Horloge::now() + std::chrono::seconds(30));
        ADD_FAILURE() << "the job ended before it was given up on";
    } catch (const Erreur_plateforme& erreur) {
        EXPECT_EQ("platform box " + std::string(erreur.what()), boite_sans_reponse);
    }
    EXPECT_TRUE(envoi.Bloque());
    morceau_retenu::Reprendre();

    const int travail = morceau_retenu::Travail();
    ASSERT_NE(travail, 0);
    EXPECT_EQ(ordonnanceur::Attendre_fin_travail(travail), IPP_JSTATE_CANCELED);
    EXPECT_FALSE(ordonnanceur::Sortie_existe());
}

} // namespace
} // namespace okavire::cups
