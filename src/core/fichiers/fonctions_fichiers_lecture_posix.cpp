#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "core/fichiers/fonctions_fichiers_posix.h"

namespace okavire::fichiers_posix {
namespace {

// The first room given to a read whose file claims no size.
constexpr std::size_t tampon_initial = 65536;

// Opens without ever waiting: a named pipe or a device could otherwise hold the editor's
// only thread for good. Only a regular file is read. The descriptor, or -1 with errno set.
int Ouvrir_fichier_ordinaire(const std::string& chemin, struct stat& etat) {
    const int descripteur = open(chemin.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descripteur < 0) {
        return -1;
    }
    int erreur = 0;
    if (fstat(descripteur, &etat) != 0) {
        erreur = errno;
    } else if (!S_ISREG(etat.st_mode)) {
        erreur = S_ISDIR(etat.st_mode) ? EISDIR : EINVAL;
    }
    if (erreur != 0) {
        close(descripteur);
        errno = erreur;
        return -1;
    }
    return descripteur;
}

// Reads until `limite` bytes are in or the file ends, growing the buffer as it fills; the
// file's size is only a hint, since it may grow or shrink meanwhile. 0 or errno.
int Remplir(int descripteur, std::size_t taille_annoncee, std::size_t limite, std::string& octets) {
    octets.resize(std::min(limite, taille_annoncee > 0 ? taille_annoncee + 1 : tampon_initial));
    std::size_t lus = 0;
    while (lus < limite) {
        if (lus == octets.size()) {
            octets.resize(std::min(limite, octets.size() * 2));
        }
        const ssize_t n = read(descripteur, octets.data() + lus, octets.size() - lus);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return errno;
        }
        if (n == 0) {
            break;
        }
        lus += static_cast<std::size_t>(n);
    }
    octets.resize(lus);
    return 0;
}

} // namespace

Lecture Lire_debut(const std::string& chemin, std::size_t limite) {
    Lecture lecture;
    struct stat etat;
    const int descripteur = Ouvrir_fichier_ordinaire(chemin, etat);
    if (descripteur < 0) {
        lecture.echec = Echec{Etape::ouverture, errno};
        return lecture;
    }
    std::string octets;
    const auto taille = static_cast<std::size_t>(std::max<off_t>(etat.st_size, 0));
    if (const int erreur = Remplir(descripteur, taille, limite, octets); erreur != 0) {
        lecture.echec = Echec{Etape::transfert, erreur};
    } else {
        lecture.octets = std::move(octets);
    }
    // The descriptor is released even when close reports EINTR: it must not be retried.
    if (close(descripteur) != 0 && errno != EINTR) {
        lecture.erreur_fermeture = errno;
    }
    return lecture;
}

Lecture Lire_tout(const std::string& chemin) {
    return Lire_debut(chemin, std::string().max_size());
}

// A regular file, reached through its symbolic links; a folder or a device is no file.
bool Existe(const std::string& chemin) {
    struct stat etat;
    return stat(chemin.c_str(), &etat) == 0 && S_ISREG(etat.st_mode);
}

} // namespace okavire::fichiers_posix
