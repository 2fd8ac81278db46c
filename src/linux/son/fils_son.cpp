/*
 * Hands work from a locked queue to detached threads that serve it one after another. Lancer and
 * Preparer add threads by comparing the idle count with the queue, and Servir keeps that count as
 * it takes and ends work. Arreter only raises a flag: threads leave once the queue is empty.
 */
#include "linux/son/fils_son.h"

#include <system_error>
#include <thread>

namespace okavire::systeme {

std::shared_ptr<Fils_son> Fils_son::Creer() {
    return std::shared_ptr<Fils_son>(new Fils_son());
}

bool Fils_son::Lancer(std::function<void()> travail) {
    {
        const std::lock_guard verrou(mutex_);
        // Work still queued has already claimed an idle thread: with 2 idle and 2 queued, a third
        // job needs a new one.
        if (oisifs_ <= travaux_.size() && !Ajouter_fil()) {
            return false;
        }
        travaux_.push_back(std::move(travail));
    }
    signal_.notify_one();
    return true;
}

void Fils_son::Preparer() {
    const std::lock_guard verrou(mutex_);
    while (oisifs_ < travaux_.size() + fils_d_avance && Ajouter_fil()) {
    }
}

void Fils_son::Arreter() {
    {
        const std::lock_guard verrou(mutex_);
        arret_ = true;
    }
    signal_.notify_all();
}

int Fils_son::Hors_temps_reel(const std::function<int()>& travail) {
    Temps_reel::Quitter_temps_reel();
    const int resultat = travail();
    temps_reel_.Passer_en_temps_reel();
    return resultat;
}

// A new thread counts as idle from its birth, so that work handed over meanwhile waits for it
// rather than making another.
bool Fils_son::Ajouter_fil() {
    try {
        // Detached, the thread holds a shared pointer to the pool, which therefore outlives it.
        std::thread([soi = shared_from_this()] { soi->Servir(); }).detach();
    } catch (const std::system_error&) {
        return false;
    }
    ++oisifs_;
    return true;
}

void Fils_son::Servir() {
    temps_reel_.Passer_en_temps_reel();
    std::unique_lock verrou(mutex_);
    while (true) {
        signal_.wait(verrou, [&] { return arret_ || !travaux_.empty(); });
        // Empty here means stopping; work queued before the stop is still run.
        if (travaux_.empty()) {
            break;
        }
        auto travail = std::move(travaux_.front());
        travaux_.pop_front();
        --oisifs_;
        verrou.unlock();
        travail();
        travail = nullptr; // what the work holds goes before the thread waits again
        verrou.lock();
        ++oisifs_;
    }
    --oisifs_;
}

} // namespace okavire::systeme
