#pragma once

#include <sys/types.h>

#include <chrono>

struct DBusConnection;

namespace okavire::systeme {

// Gives the thread that feeds the sound stream the real-time scheduling a desktop's sound server
// gets, so that busy programs beside the editor do not hold a clip back: through RealtimeKit on
// the system bus where it answers, else by setting it directly where the process may (a
// real-time priority allowed by its limits, or the capability), else not at all, silently. Only
// that thread gets it; the window's thread keeps its normal priority. Used from one thread.
class Temps_reel {
  public:
    // Below the sound servers' own threads (5 and up), above every normal one.
    static constexpr int priorite = 3;
    // A real-time thread may run this long without blocking; past the first limit it falls
    // back to normal scheduling instead of the kernel ending the program at the second.
    // RealtimeKit lends only within its own bound; without it, the bound is looser.
    struct Bornes {
        std::chrono::microseconds avant_repli;
        std::chrono::microseconds max;
    };
    static constexpr Bornes bornes_realtimekit{std::chrono::microseconds{100'000},
                                               std::chrono::microseconds{200'000}};
    static constexpr Bornes bornes_noyau{std::chrono::microseconds{1'000'000},
                                         std::chrono::microseconds{2'000'000}};
    // How long RealtimeKit may take to answer: the caller is not the window's thread.
    static constexpr std::chrono::milliseconds borne_reponse{500};

    Temps_reel() = default;
    ~Temps_reel();
    Temps_reel(const Temps_reel&) = delete;
    Temps_reel& operator=(const Temps_reel&) = delete;

    // For a thread of the process.
    void Passer_en_temps_reel(pid_t fil);

  private:
    bool Par_realtimekit(pid_t fil);
    bool Demander_a_realtimekit(DBusConnection* bus, pid_t fil);
    DBusConnection* Bus_systeme();

    DBusConnection* bus_ = nullptr;
    bool bus_essaye_ = false;
};

} // namespace okavire::systeme
