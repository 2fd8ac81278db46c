#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <type_traits>
#include <utility>

namespace okavire::systeme {

// Work run on a thread of its own, whose result is waited for until a limit at most, so
// that a sound server that does not answer never holds the caller longer. Past the limit
// the caller goes on without the result and the thread ends by itself whenever the work
// does.
template <typename Resultat> class Tache_bornee {
  public:
    // False when no thread can be had.
    template <typename Travail> bool Lancer(Travail travail) {
        auto partage = std::make_shared<Partage>();
        try {
            std::thread([partage, travail = std::move(travail)]() mutable {
                Resultat resultat = travail();
                const std::lock_guard verrou(partage->mutex);
                partage->resultat = std::move(resultat);
                partage->fin.notify_all();
            }).detach();
        } catch (const std::system_error&) {
            return false;
        }
        partage_ = std::move(partage);
        return true;
    }

    bool Lancee() const { return partage_ != nullptr; }

    // The result once the work is done, nullopt when it is not by `limite` or was never
    // launched.
    std::optional<Resultat> Attendre(std::chrono::steady_clock::time_point limite) const {
        if (!partage_) {
            return std::nullopt;
        }
        std::unique_lock verrou(partage_->mutex);
        partage_->fin.wait_until(verrou, limite, [&] { return partage_->resultat.has_value(); });
        return partage_->resultat;
    }

  private:
    struct Partage {
        std::mutex mutex;
        std::condition_variable fin;
        std::optional<Resultat> resultat;
    };
    std::shared_ptr<Partage> partage_;
};

// Runs `travail` on a thread of its own and waits for its result until `limite`; nullopt
// past the limit or when no thread can be had.
template <typename Travail>
std::optional<std::invoke_result_t<Travail&>>
Executer_avant(Travail travail, std::chrono::steady_clock::time_point limite) {
    Tache_bornee<std::invoke_result_t<Travail&>> tache;
    if (!tache.Lancer(std::move(travail))) {
        return std::nullopt;
    }
    return tache.Attendre(limite);
}

} // namespace okavire::systeme
