#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The file operations on the POSIX system calls. Paths are the system's own (UTF-8); the
// results carry the system's error numbers and show nothing to the user.
namespace okavire::fichiers_posix {

// The step of a file operation that failed: opening (or creating), moving the data
// (reading or writing, syncing included), closing (putting the new file in place included).
enum class Etape { ouverture, transfert, fermeture };

struct Echec {
    Etape etape;
    int erreur; // errno
};

struct Lecture {
    std::string octets;         // empty after a failed open or read
    std::optional<Echec> echec; // of the open or of the read
    int erreur_fermeture = 0;   // errno of a failed close, 0 otherwise
};

// The first `limite` bytes of a regular file, or all of them when it is shorter. Anything
// else (a folder, a named pipe, a device) is refused at the open, which never waits.
Lecture Lire_debut(const std::string& chemin, std::size_t limite);
// Every byte of a regular file.
Lecture Lire_tout(const std::string& chemin);

// Makes `octets` the whole content of the file, or of the file that a symbolic link
// designates, keeping its permission bits. The bytes go to a new file beside it, which is
// synced and then renamed over it: whatever fails, the previous file stays whole and no
// temporary file is left.
std::optional<Echec> Remplacer(const std::string& chemin, std::string_view octets);

// True for a regular file only, found through its symbolic links.
bool Existe(const std::string& chemin);

// A write past the file-size limit must fail with an error, not end the process in the
// middle of a save: the signal that the system raises for it is ignored from then on.
void Ignorer_depassement_de_taille();

} // namespace okavire::fichiers_posix
