#pragma once

#include <cups/cups.h>

#include <memory>
#include <string>
#include <string_view>

#include "core/plateforme/imprimante.h"

namespace okavire::systeme {

// The default printer through the local CUPS scheduler: each print is one plain-text job
// whose lines are sent in UTF-8, one line end each. The job holds its own connection from
// the open to the close, so a scheduler started again between two prints is found again.
class Imprimante_cups : public Imprimante {
  public:
    void Ouvrir() override;
    void Ecrire_ligne(std::string_view ligne) override;
    void Fermer() override;

  private:
    struct Fermer_connexion {
        void operator()(http_t* connexion) const { httpClose(connexion); }
    };

    void Trouver_destination();
    void Commencer_travail();
    void Commencer_document();
    // Cancels the job when one was created, releases the connection and raises the
    // printer's error: what failed, then the reason.
    [[noreturn]] void Echouer(const std::string& quoi, const char* raison);
    void Liberer();

    std::string destination_;
    std::unique_ptr<http_t, Fermer_connexion> connexion_;
    int travail_ = 0;
    bool document_commence_ = false;
};

} // namespace okavire::systeme
