/*
 * Clip threads report their progress through counters and an ordered set kept under one mutex, and
 * other threads wait on it. One condition variable wakes them when the clip count falls to zero,
 * the other when a clip's number leaves the set. The lost-stream flag is atomic and stands outside
 * the mutex.
 */
#include "linux/son/suivi_son.h"

namespace okavire::systeme {

void Suivi_son::Commencer_clip() {
    const std::lock_guard verrou(mutex_);
    ++clips_;
}

// Pairs with one earlier Commencer_clip: the count is unsigned, so an extra call would wrap it.
void Suivi_son::Finir_clip() {
    const std::lock_guard verrou(mutex_);
    --clips_;
    if (clips_ == 0) {
        plus_de_clip_.notify_all();
    }
}

std::size_t Suivi_son::Clips_en_cours() const {
    const std::lock_guard verrou(mutex_);
    return clips_;
}

bool Suivi_son::Attendre_fin_des_clips(std::chrono::milliseconds borne) {
    std::unique_lock verrou(mutex_);
    return plus_de_clip_.wait_for(verrou, borne, [&] { return clips_ == 0; });
}

void Suivi_son::Abandonner_ouverture() {
    const std::lock_guard verrou(mutex_);
    ++abandons_;
    dernier_abandon_ = std::chrono::steady_clock::now();
}

void Suivi_son::Finir_abandon() {
    const std::lock_guard verrou(mutex_);
    --abandons_;
}

bool Suivi_son::Ouverture_bloquee() const {
    const std::lock_guard verrou(mutex_);
    if (abandons_ == 0) {
        return false;
    }
    // One opening given up 1 s ago still blocks, after 4 s it lets another be tried; two stuck
    // block however long ago that was.
    return abandons_ >= ouvertures_bloquees_max ||
           std::chrono::steady_clock::now() < dernier_abandon_ + delai_nouvel_essai;
}

void Suivi_son::Signaler_flux_perdu() {
    flux_perdu_ = true;
}

bool Suivi_son::Prendre_flux_perdu() {
    return flux_perdu_.exchange(false);
}

std::uint64_t Suivi_son::Numeroter_clip() {
    const std::lock_guard verrou(mutex_);
    clips_a_partir_.insert(++dernier_numero_);
    return dernier_numero_;
}

void Suivi_son::Attendre_son_tour(std::uint64_t numero, std::chrono::milliseconds borne) {
    std::unique_lock verrou(mutex_);
    // The set is ordered: with 4 and 6 in it, 4 goes at once and 6 waits until 4 is erased.
    tour_.wait_for(verrou, borne,
                   [&] { return clips_a_partir_.empty() || *clips_a_partir_.begin() >= numero; });
}

void Suivi_son::Clip_parti(std::uint64_t numero) {
    const std::lock_guard verrou(mutex_);
    if (clips_a_partir_.erase(numero) != 0) {
        tour_.notify_all();
    }
}

} // namespace okavire::systeme
