#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include "linux/son/temps_reel.h"

namespace okavire::systeme {

// The threads that open, feed and drain the clips' streams, made ahead of the keys and kept, so
// that no clip waits for a thread to be born, and each asks once, at its birth, for real-time
// scheduling. Work is handed over from the window's thread; a thread that finishes its work
// waits for the next.
class Fils_son : public std::enable_shared_from_this<Fils_son> {
  public:
    // Idle threads kept ready beyond those at work.
    static constexpr std::size_t fils_d_avance = 2;

    static std::shared_ptr<Fils_son> Creer();

    // Runs `travail` on an idle thread, or on a new one when none is idle; false when no
    // thread can be had.
    bool Lancer(std::function<void()> travail);
    // Makes threads until `fils_d_avance` wait idle; for when no key waits.
    void Preparer();
    // The idle threads end now, the others once their work is done.
    void Arreter();
    // Runs `travail` at normal priority on the sound thread that calls it, then gives the
    // thread its real-time scheduling back. For work that holds the processor for long, such
    // as opening a stream (the sound libraries read their configuration and load their
    // modules): in real time it would keep a core from the threads of the sound servers and
    // their clients that do not run in real time, and their sound would break.
    int Hors_temps_reel(const std::function<int()>& travail);

  private:
    Fils_son() = default;
    // Under the lock.
    bool Ajouter_fil();
    void Servir();

    mutable std::mutex mutex_;
    std::condition_variable signal_;
    std::deque<std::function<void()>> travaux_;
    std::size_t oisifs_ = 0;
    bool arret_ = false;
    Temps_reel temps_reel_;
};

} // namespace okavire::systeme
