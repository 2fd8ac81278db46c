#pragma once

#include <pulse/pulseaudio.h>

#include <atomic>
#include <chrono>

namespace okavire::systeme {

// A connection of its own to the PulseAudio server, served by a loop thread of its own: its
// objects' callbacks come on that thread, under the loop's lock, which the other threads take
// to call on them. Made, checked and ended on one thread.
class Connexion_pulse {
  public:
    // How long the server may take to answer before it is deemed not to answer.
    static constexpr std::chrono::seconds borne_reponse{2};

    Connexion_pulse() = default;
    // Disconnects, then ends the loop's thread.
    ~Connexion_pulse();
    Connexion_pulse(const Connexion_pulse&) = delete;
    Connexion_pulse& operator=(const Connexion_pulse&) = delete;

    // 0 once connected, or the error number, positive: ECONNREFUSED when no server listens
    // (none is started for us), ETIMEDOUT when one listens but does not answer.
    int Connecter();

    pa_context* Contexte() const { return contexte_; }
    pa_threaded_mainloop* Boucle() const { return boucle_; }
    // The server has gone away.
    bool Perdue() const { return perdue_; }

    // The caller waits, under the lock, until `fait` holds, the connection is lost, or
    // `borne` has passed; gives `fait()`.
    template <typename Condition> bool Attendre(Condition fait, std::chrono::microseconds borne) {
        Reveil reveil{boucle_};
        pa_time_event* evenement = Programmer(reveil, borne);
        while (!fait() && !perdue_ && !reveil.sonne) {
            pa_threaded_mainloop_wait(boucle_);
        }
        pa_threaded_mainloop_get_api(boucle_)->time_free(evenement);
        return fait();
    }

  private:
    // Ends a wait once its bound has passed.
    struct Reveil {
        pa_threaded_mainloop* boucle;
        bool sonne = false;
    };

    pa_time_event* Programmer(Reveil& reveil, std::chrono::microseconds borne);
    static void Sonner(pa_mainloop_api*, pa_time_event*, const timeval*, void* reveil);
    static void Changement(pa_context* contexte, void* donnees);

    pa_threaded_mainloop* boucle_ = nullptr;
    pa_context* contexte_ = nullptr;
    pa_context_state_t etat_ = PA_CONTEXT_UNCONNECTED;
    std::atomic<bool> perdue_{false};
};

} // namespace okavire::systeme
