#pragma once

#include <optional>
#include <string>

#include "core/fichiers/fonctions_fichiers_posix.h"
#include "core/haut_parleur/fonctions_haut_parleur.h"
#include "core/plateforme/boite_message.h"

namespace okavire {

// Whole-file reads and writes and the existence test. Names and texts are code page 1252
// bytes; a name is turned into UTF-8 for the file system. Every failure that the user
// must know of sounds the alarm tone and shows its message; none reaches the caller.
class Fonctions_fichiers {
  public:
    // The most bytes that Lire_fichier takes: as many as a clip of the voice may hold.
    static constexpr std::size_t taille_lecture = 100000;

    // From then on a write past the file-size limit fails with its message instead of
    // ending the program.
    Fonctions_fichiers(Fonctions_haut_parleur& haut_parleur, Boite_message& boite);

    // The start-up's reads, a clip of the voice and the stem in FICHIER.FIC: the file's
    // bytes up to its first zero byte, at most taille_lecture of them; an empty text after a
    // failure.
    std::string Lire_fichier(const std::string& nom);
    // A text: every byte of the file up to its first zero byte, which the text area could
    // not hold; nothing after a failed open or read, which the user has been told of.
    std::optional<std::string> Lire_texte(const std::string& nom);
    // Stores the text's bytes up to its first zero byte as the file's whole content. The
    // previous content stays whole until the new one is safely on disk. False when it is
    // not written, which the user has been told of.
    bool Ecrire_fichier(const std::string& nom, const std::string& texte);
    bool Fichier_existe(const std::string& nom);

  private:
    std::optional<std::string> Rendre_lecture(const fichiers_posix::Lecture& lecture,
                                              const std::string& nom);
    // The alarm tone, then the error box; returns once the user has closed it.
    void Signaler(const std::string& message);

    Fonctions_haut_parleur& haut_parleur_;
    Boite_message& boite_;
};

} // namespace okavire
