// F2 on a disk that fills up half-way through the save: the texts already on the disk stay
// whole, the user is told, and no temporary file is left behind.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>

#include "support/session.h"

namespace okavire {
namespace {

using support::Ecrire_octets;
using support::Entrees;
using support::Lire_octets;
using support::Session;
using Lignes = std::vector<std::string>;

// A file system of four 4 KB pages in a folder of the working directory. Mounting needs
// root; elsewhere, or where mounting is refused, the tests are skipped.
class Petit_disque {
  public:
    static constexpr const char* dossier = "petit";

    Petit_disque() {
        std::filesystem::create_directory(dossier);
        monte_ = geteuid() == 0 && mount("tmpfs", dossier, "tmpfs", 0, "size=16k") == 0;
    }
    ~Petit_disque() {
        if (monte_) {
            umount2(dossier, MNT_DETACH);
        }
    }
    Petit_disque(const Petit_disque&) = delete;
    Petit_disque& operator=(const Petit_disque&) = delete;

    bool Monte() const { return monte_; }

  private:
    bool monte_ = false;
};

const std::string ecriture_impossible = "box Impossible d'écrire dans le fichier en écriture.";

class ScenarioDisquePlein : public testing::Test {
  protected:
    void SetUp() override {
        if (!disque.Monte()) {
            GTEST_SKIP() << "a small file system needs root and mount";
        }
        Ecrire_octets("FICHIER.FIC", "petit/T");
        session.Demarrer();
    }

    // Saves a text with F2 as the user would have it.
    void Enregistrer(const std::string& texte) {
        session.editeur->Zone().Remplacer_texte(Depuis_cp1252(texte));
        session.Appuyer(touche::Fonction(2));
    }

    Session session;
    Petit_disque disque;
};

// The new text does not fit: the last saved text has moved to ".PAS", ".TXT" still holds it
// whole, and a later F2 with room saves the text that the editor kept.
TEST_F(ScenarioDisquePlein, UnTexteTropGrandLaisseLeTxtEntier) {
    Ecrire_octets("petit/T.TXT", "un");
    Enregistrer("deux");
    Ecrire_octets("petit/remplissage", std::string(4096, 'r'));
    session.Oublier();

    const std::string grand(6000, 'g');
    Enregistrer(grand);

    EXPECT_EQ(session.Boites(), Lignes{ecriture_impossible});
    EXPECT_EQ(Lire_octets("petit/T.TXT"), "deux");
    EXPECT_EQ(Lire_octets("petit/T.PAS"), "deux");
    EXPECT_EQ(Entrees("petit"), (Lignes{"T.PAS", "T.TXT", "remplissage"}));
    EXPECT_EQ(session.Texte(), grand);

    std::filesystem::remove("petit/remplissage");
    session.Oublier();
    session.Appuyer(touche::Fonction(2));
    EXPECT_EQ(session.Boites(), Lignes{});
    EXPECT_EQ(Lire_octets("petit/T.TXT"), grand);
}

// The disk is too full even to move the last saved text to ".PAS": the ".PAS" already there
// stays whole and the message says so. The new text would fit, but it must not replace the
// last save, which has no other copy: both files stay as they were.
TEST_F(ScenarioDisquePlein, UnPasQuiNeTientPlusGardeLesDeuxGenerations) {
    const std::string gros(6000, 'G');
    Ecrire_octets("petit/T.TXT", gros);
    Ecrire_octets("petit/T.PAS", "un");
    session.Oublier();

    Enregistrer("court");

    EXPECT_EQ(session.Boites(), Lignes{ecriture_impossible});
    EXPECT_EQ(Lire_octets("petit/T.PAS"), "un");
    EXPECT_EQ(Lire_octets("petit/T.TXT"), gros);
    EXPECT_EQ(Entrees("petit"), (Lignes{"T.PAS", "T.TXT"}));
    EXPECT_EQ(session.Texte(), "court");
}

// Not even a page is left: both files stay as they were, and the message says so once:
// the ".TXT" is not replaced while the last save has no copy.
TEST_F(ScenarioDisquePlein, UnDisqueSansPlaceGardeLesDeuxGenerations) {
    Ecrire_octets("petit/T.TXT", "deux");
    Ecrire_octets("petit/T.PAS", "un");
    Ecrire_octets("petit/remplissage", std::string(8192, 'r'));
    session.Oublier();

    Enregistrer("trois");

    EXPECT_EQ(session.Boites(), Lignes{ecriture_impossible});
    EXPECT_EQ(Lire_octets("petit/T.TXT"), "deux");
    EXPECT_EQ(Lire_octets("petit/T.PAS"), "un");
    EXPECT_EQ(Entrees("petit"), (Lignes{"T.PAS", "T.TXT", "remplissage"}));
    EXPECT_EQ(session.Texte(), "trois");
}

} // namespace
} // namespace okavire
