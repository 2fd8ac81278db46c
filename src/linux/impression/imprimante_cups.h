#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "core/plateforme/imprimante.h"
#include "linux/impression/bibliotheque_cups.h"

namespace okavire::systeme {

// The default printer through the local CUPS scheduler: each print is one plain-text job
// whose lines are sent in UTF-8, one line end each. The job holds its own connection from
// the open to the close, so a scheduler started again between two prints is found again.
// The client library is loaded by the first open.
class Imprimante_cups : public Imprimante {
  public:
    void Ouvrir() override;
    void Ecrire_ligne(std::string_view ligne) override;
    void Fermer() override;

  private:
    using Connexion = std::unique_ptr<http_t, decltype(&::httpClose)>;

    void Trouver_destination();
    void Commencer_travail();
    void Commencer_document();
    // Cancels the job when one was created, releases the connection and raises the
    // printer's error: what failed, then the reason.
    [[noreturn]] void Echouer(const std::string& quoi, const char* raison);
    void Liberer();

    Bibliotheque_cups bibliotheque_;
    // The library's functions, once the first open has loaded it.
    const Fonctions_cups* cups_ = nullptr;
    std::string destination_;
    Connexion connexion_{nullptr, nullptr};
    int travail_ = 0;
    bool document_commence_ = false;
};

} // namespace okavire::systeme
