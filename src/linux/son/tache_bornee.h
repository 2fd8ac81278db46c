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

// Runs `travail` on a thread of its own and waits for its result until `limite`, so that a
// sound server that does not answer never holds the caller longer. Past the limit the caller
// goes on without the result (nullopt) and the thread ends by itself whenever the work does;
// nullopt also when no thread can be had.
template <typename Travail>
std::optional<std::invoke_result_t<Travail&>>
Executer_avant(Travail travail, std::chrono::steady_clock::time_point limite) {
    using Resultat = std::invoke_result_t<Travail&>;
    struct Partage {
        std::mutex mutex;
        std::condition_variable fin;
        std::optional<Resultat> resultat;
    };
    auto partage = std::make_shared<Partage>();
    try {
        std::thread([partage, travail = std::move(travail)]() mutable {
            Resultat resultat = travail();
            const std::lock_guard verrou(partage->mutex);
            partage->resultat = std::move(resultat);
            partage->fin.notify_all();
        }).detach();
    } catch (const std::system_error&) {
        return std::nullopt;
    }
    std::unique_lock verrou(partage->mutex);
    partage->fin.wait_until(verrou, limite, [&] { return partage->resultat.has_value(); });
    return partage->resultat;
}

} // namespace okavire::systeme
