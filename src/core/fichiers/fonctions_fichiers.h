#pragma once

#include <string>

#include "core/haut_parleur/fonctions_haut_parleur.h"
#include "core/plateforme/boite_message.h"

namespace okavire {

// Whole-file reads and writes and the existence test. Names and texts are code page 1252
// bytes; a name is turned into UTF-8 for the file system. Every failure that the user
// must know of sounds the alarm tone and shows its message; none reaches the caller.
class Fonctions_fichiers {
  public:
    static constexpr std::size_t taille_lecture = 100000;

    Fonctions_fichiers(Fonctions_haut_parleur& haut_parleur, Boite_message& boite);

    // The file's bytes up to its first zero byte, at most taille_lecture of them; an empty
    // text after a failure.
    std::string Lire_fichier(const std::string& nom);
    // Stores the text's bytes up to its first zero byte as the file's whole content. The
    // previous content stays whole until the new one is safely on disk.
    void Ecrire_fichier(const std::string& nom, const std::string& texte);
    bool Fichier_existe(const std::string& nom);

  private:
    // The alarm tone, then the error box; returns once the user has closed it.
    void Signaler(const std::string& message);

    Fonctions_haut_parleur& haut_parleur_;
    Boite_message& boite_;
};

} // namespace okavire
