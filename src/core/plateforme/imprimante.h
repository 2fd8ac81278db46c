#pragma once

#include <string_view>

namespace okavire {

// A text job on the default printer. Each call throws Erreur_plateforme when it fails.
class Imprimante {
  public:
    virtual ~Imprimante() = default;
    // Starts a job on the default printer.
    virtual void Ouvrir() = 0;
    // Writes one line (UTF-8) followed by a line end.
    virtual void Ecrire_ligne(std::string_view ligne) = 0;
    // Ends the job and sends it to the printer.
    virtual void Fermer() = 0;
};

} // namespace okavire
