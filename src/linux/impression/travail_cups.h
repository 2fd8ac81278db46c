#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "linux/impression/bibliotheque_cups.h"

namespace okavire::systeme {

// One plain-text job on the user's default destination, sent whole: the destination found,
// a connection of the job's own opened, the job created, its document sent and finished.
// Every call may wait on the scheduler: it runs on the job's own thread. Between its steps
// it asks `abandonne` whether anyone still waits for it, and stops when not; whoever gave
// up then cancels it.
class Travail_cups {
  public:
    Travail_cups(const Fonctions_cups& cups, std::function<bool()> abandonne)
        : cups_(cups), abandonne_(std::move(abandonne)) {}

    // Sends the text (UTF-8, each line with its line end). Raises the printer's error when a
    // step fails, the job cancelled. An empty text has no document, which the scheduler
    // refuses to print: its job is cancelled, as there is nothing to print.
    void Envoyer(std::string_view texte);
    // Cancels the job created, if any, through a connection of its own: the job's may be
    // broken in the middle of a document. Fails silently when the scheduler is gone.
    void Annuler();

  private:
    using Connexion = std::unique_ptr<http_t, decltype(&::httpClose)>;

    void Trouver_destination();
    void Connecter();
    void Commencer_travail();
    void Envoyer_document(std::string_view texte);
    void Annuler_travail_vide();
    // Cancels the job, releases the connection and raises the printer's error: what failed,
    // then the reason.
    [[noreturn]] void Echouer(const std::string& quoi, const char* raison);

    const Fonctions_cups& cups_;
    std::function<bool()> abandonne_;
    std::string destination_;
    Connexion connexion_{nullptr, nullptr};
    int travail_ = 0;
};

} // namespace okavire::systeme
