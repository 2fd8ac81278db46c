#pragma once

#include <memory>
#include <string>

#include "linux/impression/attente_travail.h"
#include "linux/impression/bibliotheque_cups.h"

namespace okavire::systeme {

// Sends each print job on a thread of its own, which the caller waits for until a limit at
// most: a scheduler that does not answer (a stopped process whose socket still takes
// connections, a network printer's server gone silent) holds that thread for the client
// library's own timeouts, never the window. The caller gives up at the limit; the thread,
// once its calls return, cancels the job it created, so that nothing given up on is left to
// print.
class Envoi_en_fond {
  public:
    static constexpr const char* message_sans_reponse =
        "Impression impossible : le service d'impression ne répond pas.";

    // Whether the job last given up on still waits on the scheduler: the next job would
    // wait behind it, so it is refused instead, and threads do not pile up.
    bool Bloque() const;
    // Sends the text (UTF-8, its lines ended) and waits for the job's end with `attente`
    // until `limite`. Raises the printer's error when the job failed, or
    // message_sans_reponse when it did not end in time.
    void Envoyer(const Fonctions_cups& cups, std::string texte, Attente_travail& attente,
                 Attente_travail::Instant limite);

  private:
    struct Partage;
    static void Executer(std::shared_ptr<Partage> partage, Fonctions_cups cups, std::string texte,
                         Attente_travail* attente);

    std::shared_ptr<Partage> dernier_;
};

} // namespace okavire::systeme
