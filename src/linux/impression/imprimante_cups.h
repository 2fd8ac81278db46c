#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "core/plateforme/imprimante.h"
#include "linux/impression/attente_travail.h"
#include "linux/impression/bibliotheque_cups.h"
#include "linux/impression/envoi_en_fond.h"

namespace okavire::systeme {

// The default printer through the local CUPS scheduler: each print is one plain-text job
// whose lines are sent in UTF-8, one line end each. The lines are gathered as they come;
// the close hands the whole job to a thread of its own and waits for it, through the
// waiting it is given, until attente_maximale at most. The client library is loaded by the
// first open.
class Imprimante_cups : public Imprimante {
  public:
    // F11 on 1 MB of text through a working local scheduler keeps the window's thread 12 to
    // 30 ms, median 15 to 24 ms (bench/impression.cpp, on a 2-core machine with builds
    // running beside). A scheduler started on demand by the first print, or a machine busy
    // with other work, may take many times that, never near this bound; a scheduler still
    // silent after this long is not answering, and the user is told so without waiting for
    // the client library's own 30 s timeouts.
    static constexpr std::chrono::seconds attente_maximale{5};

    // Waits for each job with the waiting thread blocked.
    Imprimante_cups() : Imprimante_cups(attente_bloquante_) {}
    explicit Imprimante_cups(Attente_travail& attente) : attente_(attente) {}

    void Ouvrir() override;
    void Ecrire_ligne(std::string_view ligne) override;
    void Fermer() override;

  private:
    Bibliotheque_cups bibliotheque_;
    // The library's functions, once the first open has loaded it.
    const Fonctions_cups* cups_ = nullptr;
    Attente_bloquante attente_bloquante_;
    Attente_travail& attente_;
    Envoi_en_fond envoi_;
    // The open job's text, in UTF-8; none between a close and the next open.
    std::optional<std::string> texte_;
};

} // namespace okavire::systeme
