#pragma once

#include <sys/types.h>

#include <chrono>
#include <mutex>

struct DBusConnection;

namespace okavire::systeme {

// Gives the threads that write sound the real-time scheduling a desktop's sound server gets, so
// that busy programs beside the editor do not hold a clip back: through RealtimeKit on the
// system bus where it answers, else by setting it directly where the process may (a real-time
// priority allowed by its limits, or the capability), else not at all, silently. Only the
// threads that ask get it; the window's thread keeps its normal priority.
class Temps_reel {
  public:
    // Below the sound servers' own threads (5 and up), above every normal one.
    static constexpr int priorite = 3;
    // A real-time thread may run this long without blocking; past the first limit it falls
    // back to normal scheduling instead of the kernel ending the program at the second.
    // RealtimeKit lends only within its own bound; without it, the bound is looser, since a
    // thread also opens its streams in real time (the sound plugins read their configuration
    // and start their threads at each open), which a slow machine may take long over.
    struct Bornes {
        std::chrono::microseconds avant_repli;
        std::chrono::microseconds max;
    };
    static constexpr Bornes bornes_realtimekit{std::chrono::microseconds{100'000},
                                               std::chrono::microseconds{200'000}};
    static constexpr Bornes bornes_noyau{std::chrono::microseconds{1'000'000},
                                         std::chrono::microseconds{2'000'000}};
    // How long RealtimeKit may take to answer: the caller is a thread made ahead of any key.
    static constexpr std::chrono::milliseconds borne_reponse{500};

    Temps_reel() = default;
    ~Temps_reel();
    Temps_reel(const Temps_reel&) = delete;
    Temps_reel& operator=(const Temps_reel&) = delete;

    // For the calling thread, or another of the process.
    void Passer_en_temps_reel();
    void Passer_en_temps_reel(pid_t fil);
    // The calling thread back to normal scheduling; the threads it starts then start there too.
    static void Quitter_temps_reel();

  private:
    bool Par_realtimekit(pid_t fil);
    bool Demander_a_realtimekit(DBusConnection* bus, pid_t fil);
    DBusConnection* Bus_systeme();

    std::mutex mutex_;
    DBusConnection* bus_ = nullptr;
    bool bus_essaye_ = false;
};

} // namespace okavire::systeme
