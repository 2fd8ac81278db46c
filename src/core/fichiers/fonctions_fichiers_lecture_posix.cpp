#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "core/fichiers/fonctions_fichiers_posix.h"

namespace okavire::fichiers_posix {
namespace {

// Reads until `octets` is full or the file ends; keeps only the bytes read. 0 or errno.
int Remplir(int descripteur, std::string& octets) {
    std::size_t lus = 0;
    while (lus < octets.size()) {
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
    const int descripteur = open(chemin.c_str(), O_RDONLY | O_CLOEXEC);
    if (descripteur < 0) {
        lecture.echec = Echec{Etape::ouverture, errno};
        return lecture;
    }
    std::string octets(limite, '\0');
    if (const int erreur = Remplir(descripteur, octets); erreur != 0) {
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

bool Existe(const std::string& chemin) {
    struct stat etat;
    return stat(chemin.c_str(), &etat) == 0;
}

} // namespace okavire::fichiers_posix
