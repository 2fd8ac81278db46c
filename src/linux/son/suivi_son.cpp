#include "linux/son/suivi_son.h"

namespace okavire::systeme {

void Suivi_son::Commencer_clip() {
    const std::lock_guard verrou(mutex_);
    ++clips_;
}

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
}

void Suivi_son::Finir_abandon() {
    const std::lock_guard verrou(mutex_);
    --abandons_;
}

bool Suivi_son::Ouverture_bloquee() const {
    const std::lock_guard verrou(mutex_);
    return abandons_ != 0;
}

void Suivi_son::Signaler_flux_perdu() {
    flux_perdu_ = true;
}

bool Suivi_son::Prendre_flux_perdu() {
    return flux_perdu_.exchange(false);
}

} // namespace okavire::systeme
