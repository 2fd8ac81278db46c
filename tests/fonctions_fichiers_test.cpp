/*
 * Exercises reading and writing of files on a real file system, with the speaker and the message
 * box simulated. Both simulations write to one journal, so a test sees the tone and the message in
 * their order, and an empty journal proves that nothing was signalled. Most write tests also list
 * the folder afterwards, which shows that no extra file was left behind. Modes, links, pipes and
 * size limits are made with the system's own calls.
 */
#include "core/fichiers/fonctions_fichiers.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "simulation/interface_simulee.h"
#include "simulation/materiel_simule.h"
#include "support/dossier_temporaire.h"
#include "support/haut_parleur_simule.h"
#include "support/tube_nomme.h"

namespace okavire {
namespace {

using support::Ecrire_octets;
using support::Entrees;
using support::Lire_octets;
using Lignes = std::vector<std::string>;

// The journal line expected before each box when a file cannot be read or written.
const std::string tonalite = "tone 1000 1000";

// Bytes that hold no zero and differ from one position to the next.
std::string Octets_sans_zero(std::size_t taille) {
    std::string octets(taille, '\0');
    for (std::size_t i = 0; i < taille; ++i) {
        // The values run from 1 to 255 and start again: position 254 holds 255 and position 255
        // holds 1. A shifted or cut text therefore differs from the expected one.
        octets[i] = static_cast<char>(i % 255 + 1);
    }
    return octets;
}

// The mask drops the file type from st_mode and keeps the permissions with the setuid, setgid and
// sticky bits.
mode_t Permissions(const char* chemin) {
    struct stat etat {};
    EXPECT_EQ(stat(chemin, &etat), 0) << chemin;
    return etat.st_mode & 07777;
}

class Umask_fixe {
  public:
    // umask sets the new mask and returns the former one in the same call, which the destructor
    // puts back.
    explicit Umask_fixe(mode_t masque) : precedent_(umask(masque)) {}
    ~Umask_fixe() { umask(precedent_); }

  private:
    mode_t precedent_;
};

// Files may grow to so many bytes only, and a write past that fails with EFBIG instead of
// killing the process; both come back as they were at the end of the scope.
class Taille_fichier_limitee {
  public:
    explicit Taille_fichier_limitee(rlim_t octets) {
        getrlimit(RLIMIT_FSIZE, &precedente_);
        signal_precedent_ = signal(SIGXFSZ, SIG_IGN);
        // The copy keeps the hard limit and only the soft one is lowered, since a process without
        // privileges could not raise a hard limit again.
        rlimit limite = precedente_;
        limite.rlim_cur = octets;
        setrlimit(RLIMIT_FSIZE, &limite);
    }
    ~Taille_fichier_limitee() {
        setrlimit(RLIMIT_FSIZE, &precedente_);
        signal(SIGXFSZ, signal_precedent_);
    }

  private:
    rlimit precedente_{};
    sighandler_t signal_precedent_;
};

// Members are built in the order they are declared: the journal comes before the speaker and the
// box that take it, and those two before the functions under test.
class FonctionsFichiers : public ::testing::Test {
  protected:
    support::Dossier_temporaire dossier;
    simulation::Journal journal;
    support::Haut_parleur_simule sons{journal};
    simulation::Boite_simulee boite{journal};
    Fonctions_fichiers fichiers{sons.haut_parleur, boite};
};

TEST_F(FonctionsFichiers, LitAuPlusCentMilleOctetsJusquAuPremierZero) {
    const std::string cent_mille = Octets_sans_zero(100000);
    // With the zero at index 40, the bytes 0 to 39 remain, hence the 40 bytes expected below.
    std::string zero_en_40 = Octets_sans_zero(100);
    zero_en_40[40] = '\0';
    const std::string accents_et_fins_de_ligne = "\xE9t\xE9\r\nligne\n\r\r\n";
    // The second case is 100001 bytes long and loses its last one. The last case shows that line
    // ends are not converted, whatever their form.
    const struct {
        std::string contenu;
        std::string attendu;
    } cas[] = {
        {cent_mille, cent_mille},
        {cent_mille + "Z", cent_mille},
        {zero_en_40, Octets_sans_zero(40)},
        {"", ""},
        {accents_et_fins_de_ligne, accents_et_fins_de_ligne},
    };
    for (const auto& [contenu, attendu] : cas) {
        Ecrire_octets("F.TXT", contenu);
        EXPECT_EQ(fichiers.Lire_fichier("F.TXT"), attendu) << "file of " << contenu.size();
    }
    // Neither the cut at 100000 bytes nor the stop at a zero is an error: no tone, no box.
    EXPECT_EQ(journal.Lignes(), Lignes{});
}

// Only a regular file is read: a folder or a device is refused at the open, and so is a
// named pipe, without waiting for a writer that may never come.
TEST_F(FonctionsFichiers, LectureImpossibleSonneEtDitPourquoi) {
    std::filesystem::create_directory("DOSSIER");
    // The device is reached through a link, so the refusal must look at what the link leads to.
    std::filesystem::create_symlink("/dev/null", "PERIPHERIQUE");
    const support::Tube_nomme tube("TUBE");
    const struct {
        std::string nom;
        std::string message;
    } cas[] = {
        {"ABSENT\xC9.TXT", "box Impossible d'ouvrir le fichier ABSENTÉ.TXT en lecture."},
        {"DOSSIER", "box Impossible d'ouvrir le fichier DOSSIER en lecture."},
        {"PERIPHERIQUE", "box Impossible d'ouvrir le fichier PERIPHERIQUE en lecture."},
        {"TUBE", "box Impossible d'ouvrir le fichier TUBE en lecture."},
    };
    for (const auto& [nom, message] : cas) {
        journal.Effacer();
        // Lire_fichier gives the same empty string for a failure as for an empty file, while
        // Lire_texte gives nullopt. Each call signals the failure by itself, hence two tones and
        // two messages per name.
        EXPECT_EQ(fichiers.Lire_fichier(nom), "") << nom;
        EXPECT_EQ(fichiers.Lire_texte(nom), std::nullopt) << nom;
        EXPECT_EQ(journal.Lignes(), (Lignes{tonalite, message, tonalite, message}));
    }
    EXPECT_FALSE(tube.Debloque());
}

TEST_F(FonctionsFichiers, EcritLeTexteEntierJusquAuPremierZero) {
    // Without an old text the file does not exist before the write. COURT.TXT shows that nothing
    // of a longer old text stays after the new one. ZERO.TXT gives its length of 7 explicitly,
    // because a string built from the literal alone would already stop at the zero.
    const struct {
        const char* nom;
        std::optional<std::string> ancien;
        std::string texte;
        std::string attendu;
    } cas[] = {
        {"NOUVEAU_VIDE.TXT", std::nullopt, "", ""},
        {"VIDE.TXT", "un ancien texte", "", ""},
        {"COURT.TXT", "un texte bien plus long\r\n", "court", "court"},
        {"LIGNES.TXT", std::nullopt, "un\r\ndeux\ntrois\r\r\n", "un\r\ndeux\ntrois\r\r\n"},
        {"ZERO.TXT", std::nullopt, std::string("abc\0def", 7), "abc"},
    };
    Lignes noms;
    for (const auto& [nom, ancien, texte, attendu] : cas) {
        if (ancien) {
            Ecrire_octets(nom, *ancien);
        }
        fichiers.Ecrire_fichier(nom, texte);
        EXPECT_EQ(Lire_octets(nom), attendu) << nom;
        EXPECT_EQ(fichiers.Lire_fichier(nom), attendu) << nom;
        noms.push_back(nom);
    }
    // The cases are not in alphabetical order, while the folder's entries are compared as a sorted
    // list.
    std::sort(noms.begin(), noms.end());
    EXPECT_EQ(Entrees(), noms);
    EXPECT_EQ(journal.Lignes(), Lignes{});
}

// A clip is read up to 100000 bytes; a text is read whole, up to its first zero byte.
TEST_F(FonctionsFichiers, GrandTexteEcritEntierEtReluEntierCommeTexte) {
    const std::string texte = Octets_sans_zero(1000000);
    fichiers.Ecrire_fichier("GRAND.TXT", texte);
    EXPECT_EQ(Lire_octets("GRAND.TXT"), texte);
    EXPECT_EQ(fichiers.Lire_fichier("GRAND.TXT"), texte.substr(0, 100000));
    EXPECT_EQ(fichiers.Lire_texte("GRAND.TXT"), texte);

    // The zero is added as a character: as a string literal it would count as empty and add
    // nothing.
    Ecrire_octets("ZERO.TXT", texte + '\0' + "après");
    EXPECT_EQ(fichiers.Lire_texte("ZERO.TXT"), texte);
    Ecrire_octets("VIDE.TXT", "");
    EXPECT_EQ(fichiers.Lire_texte("VIDE.TXT"), "");
    EXPECT_EQ(journal.Lignes(), Lignes{});
}

TEST_F(FonctionsFichiers, NomsEnPage1252) {
    fichiers.Ecrire_fichier("\xC9T\xC9.TXT", "\xE9");
    // The name is given in code page 1252 and stands on the disk in UTF-8, so 0xC9 becomes the two
    // bytes of "É".
    EXPECT_EQ(Entrees(), Lignes{"ÉTÉ.TXT"});
    EXPECT_TRUE(fichiers.Fichier_existe("\xC9T\xC9.TXT"));
    EXPECT_EQ(fichiers.Lire_fichier("\xC9T\xC9.TXT"), "\xE9");
    EXPECT_EQ(journal.Lignes(), Lignes{});
}

TEST_F(FonctionsFichiers, CibleImpossibleACreerLaisseToutEnPlace) {
    std::filesystem::create_directory("DOSSIER");
    // The first name lies in a folder that does not exist, and the second is itself a folder.
    for (const std::string nom : {"ABSENT/F.TXT", "DOSSIER"}) {
        journal.Effacer();
        fichiers.Ecrire_fichier(nom, "texte");
        EXPECT_EQ(journal.Lignes(), (Lignes{tonalite, "box Impossible d'ouvrir le fichier " + nom +
                                                          " en écriture."}));
    }
    // The missing folder was not created, and no partial file stays beside the target or inside
    // it.
    EXPECT_EQ(Entrees(), Lignes{"DOSSIER"});
    EXPECT_EQ(Entrees("DOSSIER"), Lignes{});
}

TEST_F(FonctionsFichiers, FichierEnLectureSeuleGarde) {
    // Root may write to a file whatever its mode, so the refusal expected below would not come.
    if (geteuid() == 0) {
        GTEST_SKIP() << "permissions do not stop root";
    }
    Ecrire_octets("PROTEGE.TXT", "ancien");
    // Putting a new file in the place of an old one needs rights on the folder only, so the file's
    // own read-only mode has to be respected separately.
    chmod("PROTEGE.TXT", 0444);
    fichiers.Ecrire_fichier("PROTEGE.TXT", "nouveau");
    EXPECT_EQ(journal.Lignes(),
              (Lignes{tonalite, "box Impossible d'ouvrir le fichier PROTEGE.TXT en écriture."}));
    EXPECT_EQ(Lire_octets("PROTEGE.TXT"), "ancien");
    EXPECT_EQ(Entrees(), Lignes{"PROTEGE.TXT"});
}

// Only a regular file, reached through its links, is a file.
TEST_F(FonctionsFichiers, FichierExisteSansMessage) {
    Ecrire_octets("PRESENT.TXT", "");
    // A link counts as a file here because it leads to a regular one; the folder and the pipe
    // exist too, yet give false.
    std::filesystem::create_symlink("PRESENT.TXT", "LIEN.TXT");
    std::filesystem::create_directory("DOSSIER.TXT");
    const support::Tube_nomme tube("TUBE.TXT");
    EXPECT_TRUE(fichiers.Fichier_existe("PRESENT.TXT"));
    EXPECT_TRUE(fichiers.Fichier_existe("LIEN.TXT"));
    EXPECT_FALSE(fichiers.Fichier_existe("ABSENT.TXT"));
    EXPECT_FALSE(fichiers.Fichier_existe("A:/TEXTE.TXT"));
    EXPECT_FALSE(fichiers.Fichier_existe("DOSSIER.TXT"));
    EXPECT_FALSE(fichiers.Fichier_existe("TUBE.TXT"));
    EXPECT_EQ(journal.Lignes(), Lignes{});
}

TEST_F(FonctionsFichiers, GardeLesPermissionsDuFichierRemplace) {
    // The mask is fixed so that the mode of a new file is known: 0666 without the bits of 027 is
    // 0640.
    const Umask_fixe umask_fixe(027);
    const struct {
        const char* nom;
        std::optional<mode_t> ancien;
        mode_t attendu;
    } cas[] = {
        {"NOUVEAU.TXT", std::nullopt, 0640},
        {"PRIVE.TXT", 0600, 0600},
        {"PARTAGE.TXT", 0662, 0662},
    };
    for (const auto& [nom, ancien, attendu] : cas) {
        if (ancien) {
            Ecrire_octets(nom, "ancien");
            // chmod ignores the umask, so the old file really has 0662. The mask would cut that to
            // 0640, so the expected 0662 shows that the old mode is kept whole.
            chmod(nom, *ancien);
        }
        fichiers.Ecrire_fichier(nom, "nouveau");
        EXPECT_EQ(Permissions(nom), attendu) << nom;
    }
    EXPECT_EQ(journal.Lignes(), Lignes{});
}

TEST_F(FonctionsFichiers, RemplaceLaCibleDUnLienQuiResteUnLien) {
    std::filesystem::create_directory("donnees");
    std::filesystem::create_directory("liens");
    Ecrire_octets("donnees/VRAI.TXT", "ancien texte");
    chmod("donnees/VRAI.TXT", 0604);
    // A relative link is resolved from the folder that holds it, not from the current one.
    // LIEN_DE_LIEN.TXT thus leads through LIEN.TXT to donnees/VRAI.TXT, and VERS_RIEN.TXT to a
    // file that does not exist yet.
    std::filesystem::create_symlink("../donnees/VRAI.TXT", "liens/LIEN.TXT");
    std::filesystem::create_symlink("LIEN.TXT", "liens/LIEN_DE_LIEN.TXT");
    std::filesystem::create_symlink("../donnees/NOUVEAU.TXT", "liens/VERS_RIEN.TXT");

    fichiers.Ecrire_fichier("liens/LIEN_DE_LIEN.TXT", "nouveau");
    fichiers.Ecrire_fichier("liens/VERS_RIEN.TXT", "cree");

    EXPECT_EQ(Lire_octets("donnees/VRAI.TXT"), "nouveau");
    EXPECT_EQ(Permissions("donnees/VRAI.TXT"), 0604u);
    EXPECT_EQ(Lire_octets("donnees/NOUVEAU.TXT"), "cree");
    // Replacing the link itself would leave a regular file under its name and the old text in its
    // target.
    for (const char* lien : {"liens/LIEN.TXT", "liens/LIEN_DE_LIEN.TXT", "liens/VERS_RIEN.TXT"}) {
        EXPECT_TRUE(std::filesystem::is_symlink(lien)) << lien;
    }
    EXPECT_EQ(Entrees("donnees"), (Lignes{"NOUVEAU.TXT", "VRAI.TXT"}));
    EXPECT_EQ(Entrees("liens"), (Lignes{"LIEN.TXT", "LIEN_DE_LIEN.TXT", "VERS_RIEN.TXT"}));
    EXPECT_EQ(journal.Lignes(), Lignes{});
}

// The disk fills up half-way through the new text: what was saved before must survive.
TEST_F(FonctionsFichiers, EcritureInterrompueGardeLeTexteSauveAvant) {
    Ecrire_octets("TEXTE.TXT", "le texte sauv\xE9 avant");
    {
        // Each text of 10000 bytes passes the limit of 4096, so the write starts and then fails.
        const Taille_fichier_limitee limite(4096);
        fichiers.Ecrire_fichier("TEXTE.TXT", Octets_sans_zero(10000));
        fichiers.Ecrire_fichier("NOUVEAU.TXT", Octets_sans_zero(10000));
    }
    const std::string message = "box Impossible d'écrire dans le fichier en écriture.";
    EXPECT_EQ(journal.Lignes(), (Lignes{tonalite, message, tonalite, message}));
    EXPECT_EQ(Lire_octets("TEXTE.TXT"), "le texte sauv\xE9 avant");
    // The failed write of NOUVEAU.TXT must leave no entry, not even a partial one.
    EXPECT_EQ(Entrees(), Lignes{"TEXTE.TXT"});
}

// Without the signal ignored by the test, as in the program: a save past the file-size
// limit fails with its message and the previous text stays whole.
TEST_F(FonctionsFichiers, LimiteDeTailleNArretePasLeProgramme) {
    Ecrire_octets("TEXTE.TXT", "le texte sauv\xE9 avant");
    // The block runs in a child process, so the lowered limit ends with it, while the files it
    // changes are the same ones the parent checks afterwards. A child killed by SIGXFSZ would not
    // exit with code 0.
    EXPECT_EXIT(
        {
            rlimit limite{};
            getrlimit(RLIMIT_FSIZE, &limite);
            limite.rlim_cur = 4096;
            setrlimit(RLIMIT_FSIZE, &limite);
            fichiers.Ecrire_fichier("TEXTE.TXT", Octets_sans_zero(10000));
            for (const auto& ligne : journal.Lignes()) {
                // The child's journal is lost to the parent, so its lines go to the error stream,
                // where EXPECT_EXIT looks for the message.
                std::cerr << ligne << '\n';
            }
            std::exit(0);
        },
        testing::ExitedWithCode(0), "box Impossible d'écrire dans le fichier en écriture.");
    EXPECT_EQ(Lire_octets("TEXTE.TXT"), "le texte sauv\xE9 avant");
    EXPECT_EQ(Entrees(), Lignes{"TEXTE.TXT"});
}

} // namespace
} // namespace okavire
