#pragma once

#include <chrono>
#include <cstddef>
#include <memory>

#include "linux/son/flux_son.h"

namespace okavire::systeme {

// The stream of the process and the mixer that feeds it, kept by a thread of their own, which
// never is the window's: it opens the stream (ahead of the first clip), sets the clips' done
// flags as they are heard, rests the stream once the editor is idle, and gives it up once its
// server is lost or has stopped answering. The window's thread waits for the stream within a
// bound, which opens it afresh when it is not there, and wakes it when a clip is written.
class Sortie_son {
  public:
    // Beyond the last clip, how long the stream stays active, writing silence: a user typing
    // keeps it going, and the first key after a pause of a few seconds finds it running.
    static constexpr std::chrono::seconds actif_apres_clip{3};
    // A clip waiting this long for its stream to ask for samples finds a server that no longer
    // answers: the clips are given up, and the stream opened afresh.
    static constexpr std::chrono::milliseconds borne_silence{1000};
    // How often the courier looks for clips heard, while some are.
    static constexpr std::chrono::milliseconds pas_courrier{2};

    explicit Sortie_son(Ouvreur_flux ouvreur);
    // The stream closes; a thread still waiting on a server that does not answer ends once it
    // answers.
    ~Sortie_son();
    Sortie_son(const Sortie_son&) = delete;
    Sortie_son& operator=(const Sortie_son&) = delete;

    // Opens the stream now, on the thread, unless it is open or opening.
    void Ouvrir_d_avance();
    // 0 once the stream is open, else why not, within `borne` of its open (ETIMEDOUT): a stream
    // lost or refused is opened again now.
    Resultat_wave Attendre_flux(std::chrono::milliseconds borne);
    // A clip has been written: the stream leaves its rest at once.
    void Reveiller();

    Melangeur& Melange();

  private:
    struct Etat;
    std::shared_ptr<Etat> etat_;
};

} // namespace okavire::systeme
