/*
 * Connects to the PulseAudio server and turns its asynchronous events into waits with a bound.
 * Connecter starts the loop and waits through Attendre; Changement, on the loop's thread, records
 * each state and wakes the waiter, as Sonner does when the time is up. The state they share is
 * touched under the loop's lock.
 */
#include "linux/son/connexion_pulse.h"

#include <cerrno>

namespace okavire::systeme {
namespace {

constexpr const char* nom_client = "OKAVIRE";

int Erreur_connexion(pa_context* contexte) {
    return pa_context_errno(contexte) == PA_ERR_CONNECTIONREFUSED ? ECONNREFUSED : EIO;
}

} // namespace

Connexion_pulse::~Connexion_pulse() {
    if (boucle_ == nullptr) {
        return;
    }
    // A Connecter that failed halfway may leave a loop without a context. The lock is released
    // before the stop, which joins the loop's thread and would deadlock if it were held.
    if (contexte_ != nullptr) {
        pa_threaded_mainloop_lock(boucle_);
        pa_context_disconnect(contexte_);
        pa_context_unref(contexte_);
        pa_threaded_mainloop_unlock(boucle_);
    }
    pa_threaded_mainloop_stop(boucle_);
    pa_threaded_mainloop_free(boucle_);
}

// The server is found as every desktop program finds it; none is started when none listens.
int Connexion_pulse::Connecter() {
    boucle_ = pa_threaded_mainloop_new();
    if (boucle_ == nullptr) {
        return ENOMEM;
    }
    contexte_ = pa_context_new(pa_threaded_mainloop_get_api(boucle_), nom_client);
    if (contexte_ == nullptr || pa_threaded_mainloop_start(boucle_) < 0) {
        return ENOMEM;
    }
    pa_threaded_mainloop_lock(boucle_);
    // Set before connecting, under the lock, so that no change of state is missed.
    pa_context_set_state_callback(contexte_, Changement, this);
    int erreur = 0;
    if (pa_context_connect(contexte_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        erreur = Erreur_connexion(contexte_);
    } else if (!Attendre([this] { return etat_ == PA_CONTEXT_READY; }, borne_reponse)) {
        // A refusal sets `perdue_` and ends the wait early; otherwise the bound ran out.
        erreur = perdue_ ? Erreur_connexion(contexte_) : ETIMEDOUT;
    }
    pa_threaded_mainloop_unlock(boucle_);
    return erreur;
}

pa_time_event* Connexion_pulse::Programmer(Reveil& reveil, std::chrono::microseconds borne) {
    // The timer takes an absolute time: a bound of 2 s gives now + 2,000,000 µs.
    const auto quand = pa_rtclock_now() + static_cast<pa_usec_t>(borne.count());
    return pa_context_rttime_new(contexte_, quand, Sonner, &reveil);
}

void Connexion_pulse::Sonner(pa_mainloop_api*, pa_time_event*, const timeval*, void* donnees) {
    auto* reveil = static_cast<Reveil*>(donnees);
    reveil->sonne = true;
    pa_threaded_mainloop_signal(reveil->boucle, 0);
}

void Connexion_pulse::Changement(pa_context* contexte, void* donnees) {
    auto* connexion = static_cast<Connexion_pulse*>(donnees);
    connexion->etat_ = pa_context_get_state(contexte);
    if (connexion->etat_ == PA_CONTEXT_FAILED || connexion->etat_ == PA_CONTEXT_TERMINATED) {
        // Never reset: a lost connection stays lost.
        connexion->perdue_ = true;
    }
    pa_threaded_mainloop_signal(connexion->boucle_, 0);
}

} // namespace okavire::systeme
