#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "core/fichiers/fonctions_fichiers_posix.h"

namespace okavire::fichiers_posix {
namespace {

// As many links as the system itself follows before giving up.
constexpr int liens_au_plus = 40;
// Names tried for the temporary file when earlier ones are taken (left by a crash).
constexpr int noms_temporaires_au_plus = 100;

std::string Dossier_de(const std::string& chemin) {
    const auto barre = chemin.rfind('/');
    if (barre == std::string::npos) {
        return ".";
    }
    return barre == 0 ? "/" : chemin.substr(0, barre);
}

// The file that a name finally designates through its symbolic links, so that the new file
// takes the target's place and the link stays a link. A link to nothing designates the
// file that it names, which will be created. 0 or errno.
int Suivre_liens(std::string chemin, std::string& cible) {
    for (int liens = 0; liens <= liens_au_plus; ++liens) {
        struct stat etat;
        if (lstat(chemin.c_str(), &etat) != 0 || !S_ISLNK(etat.st_mode)) {
            cible = chemin;
            return 0;
        }
        char lien[PATH_MAX];
        const ssize_t taille = readlink(chemin.c_str(), lien, sizeof lien);
        if (taille < 0) {
            return errno;
        }
        if (static_cast<std::size_t>(taille) == sizeof lien) {
            return ENAMETOOLONG;
        }
        const std::string vers(lien, static_cast<std::size_t>(taille));
        chemin = vers.starts_with('/') ? vers : Dossier_de(chemin) + "/" + vers;
    }
    return ELOOP;
}

// The permission bits that the replacing file must keep; none when the file is new. Only
// a regular file that the user may write is replaced: renaming would otherwise get round
// the file's own write permission. 0 or errno.
int Mode_a_garder(const std::string& cible, std::optional<mode_t>& mode) {
    struct stat etat;
    if (stat(cible.c_str(), &etat) != 0) {
        return errno == ENOENT ? 0 : errno;
    }
    if (!S_ISREG(etat.st_mode)) {
        return S_ISDIR(etat.st_mode) ? EISDIR : EINVAL;
    }
    if (faccessat(AT_FDCWD, cible.c_str(), W_OK, AT_EACCESS) != 0) {
        return errno;
    }
    mode = etat.st_mode & 07777;
    return 0;
}

// A new file beside the target; it is removed unless it has taken the target's place.
class Fichier_temporaire {
  public:
    Fichier_temporaire() = default;
    Fichier_temporaire(const Fichier_temporaire&) = delete;
    Fichier_temporaire& operator=(const Fichier_temporaire&) = delete;
    ~Fichier_temporaire();

    int Creer(const std::string& dossier, std::optional<mode_t> mode);
    // Every byte, then synced to the disk.
    int Ecrire(std::string_view octets);
    int Fermer();
    int Mettre_a_la_place_de(const std::string& cible);

  private:
    std::string chemin_;
    int descripteur_ = -1;
    bool en_place_ = false;
};

Fichier_temporaire::~Fichier_temporaire() {
    if (descripteur_ >= 0) {
        close(descripteur_);
    }
    if (!chemin_.empty() && !en_place_) {
        unlink(chemin_.c_str());
    }
}

int Fichier_temporaire::Creer(const std::string& dossier, std::optional<mode_t> mode) {
    // A new file gets the usual bits (0666 less the umask). A replacing file starts private
    // and then takes the bits of the file it replaces, which the umask must not narrow.
    const mode_t mode_creation = mode ? 0600 : 0666;
    for (int essai = 0; essai < noms_temporaires_au_plus; ++essai) {
        const std::string chemin = dossier + "/.okavire-" + std::to_string(getpid()) + "-" +
                                   std::to_string(essai) + ".tmp";
        const int descripteur =
            open(chemin.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode_creation);
        if (descripteur >= 0) {
            chemin_ = chemin;
            descripteur_ = descripteur;
            return mode && fchmod(descripteur, *mode) != 0 ? errno : 0;
        }
        if (errno != EEXIST) {
            return errno;
        }
    }
    return EEXIST;
}

int Fichier_temporaire::Ecrire(std::string_view octets) {
    while (!octets.empty()) {
        const ssize_t n = write(descripteur_, octets.data(), octets.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return n == 0 ? EIO : errno;
        }
        octets.remove_prefix(static_cast<std::size_t>(n));
    }
    return fsync(descripteur_) == 0 ? 0 : errno;
}

int Fichier_temporaire::Fermer() {
    const int resultat = close(descripteur_);
    descripteur_ = -1;
    // EINTR still releases the descriptor, and the data is already synced.
    return resultat == 0 || errno == EINTR ? 0 : errno;
}

int Fichier_temporaire::Mettre_a_la_place_de(const std::string& cible) {
    if (rename(chemin_.c_str(), cible.c_str()) != 0) {
        return errno;
    }
    en_place_ = true;
    return 0;
}

// Makes the rename durable. A directory that cannot be opened for reading, or a file system
// that cannot sync a directory (EINVAL), leaves this to the system's own flushing: the new
// file is in place either way. 0 or errno.
int Synchroniser_dossier(const std::string& dossier) {
    const int descripteur = open(dossier.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descripteur < 0) {
        return 0;
    }
    const int resultat = fsync(descripteur) == 0 || errno == EINVAL ? 0 : errno;
    close(descripteur);
    return resultat;
}

// The target behind the name, whether it may be replaced, and the temporary file created.
int Preparer(const std::string& chemin, std::string& cible, Fichier_temporaire& temporaire) {
    std::optional<mode_t> mode;
    int erreur = Suivre_liens(chemin, cible);
    if (erreur == 0) {
        erreur = Mode_a_garder(cible, mode);
    }
    return erreur == 0 ? temporaire.Creer(Dossier_de(cible), mode) : erreur;
}

int Mettre_en_place(Fichier_temporaire& temporaire, const std::string& cible) {
    int erreur = temporaire.Fermer();
    if (erreur == 0) {
        erreur = temporaire.Mettre_a_la_place_de(cible);
    }
    return erreur == 0 ? Synchroniser_dossier(Dossier_de(cible)) : erreur;
}

} // namespace

std::optional<Echec> Remplacer(const std::string& chemin, std::string_view octets) {
    std::string cible;
    Fichier_temporaire temporaire;
    if (const int erreur = Preparer(chemin, cible, temporaire); erreur != 0) {
        return Echec{Etape::ouverture, erreur};
    }
    if (const int erreur = temporaire.Ecrire(octets); erreur != 0) {
        return Echec{Etape::transfert, erreur};
    }
    if (const int erreur = Mettre_en_place(temporaire, cible); erreur != 0) {
        return Echec{Etape::fermeture, erreur};
    }
    return std::nullopt;
}

void Ignorer_depassement_de_taille() {
    struct sigaction ignorer {};
    ignorer.sa_handler = SIG_IGN;
    sigemptyset(&ignorer.sa_mask);
    sigaction(SIGXFSZ, &ignorer, nullptr);
}

} // namespace okavire::fichiers_posix
