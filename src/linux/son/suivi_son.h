#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <set>

namespace okavire::systeme {

// What the wave device shares with the threads of its openings: how many clips are still to
// be heard, how many openings were given up while the sound server did not answer and are
// still waiting for it, and whether a stream was found dead since the device last asked.
class Suivi_son {
  public:
    void Commencer_clip();
    void Finir_clip();
    std::size_t Clips_en_cours() const;
    // True once no clip is left to be heard, false if some still are at the end of `borne`.
    bool Attendre_fin_des_clips(std::chrono::milliseconds borne);

    // An opening given up at its bound may still be waiting on the server, which is then
    // frozen, or has left that stream unanswered: pipewire-pulse, just started, was seen to
    // leave a client's requests unanswered until libpulse's own 30 s timeout, a later
    // opening being answered. So the next openings are refused at once for
    // `delai_nouvel_essai` only; then one more is tried, up to `ouvertures_bloquees_max`
    // stuck at a time, each thread ending whenever its server answers.
    static constexpr std::chrono::seconds delai_nouvel_essai{3};
    static constexpr std::size_t ouvertures_bloquees_max = 2;
    void Abandonner_ouverture();
    void Finir_abandon();
    bool Ouverture_bloquee() const;

    // A clip could not be written: the server it was opened on has gone away, and so have
    // the streams opened in advance on it.
    void Signaler_flux_perdu();
    // True once after a stream was lost.
    bool Prendre_flux_perdu();

    // Clips start in the order they were written, though each has a thread of its own: a
    // clip takes a number when written, and its thread waits, `borne` at most, until every
    // earlier clip has started or been dropped.
    std::uint64_t Numeroter_clip();
    void Attendre_son_tour(std::uint64_t numero, std::chrono::milliseconds borne);
    // The clip has started (its first samples are with the server), or will never start.
    void Clip_parti(std::uint64_t numero);

  private:
    mutable std::mutex mutex_;
    std::condition_variable plus_de_clip_;
    std::size_t clips_ = 0;
    std::size_t abandons_ = 0;
    std::chrono::steady_clock::time_point dernier_abandon_;
    std::atomic<bool> flux_perdu_{false};
    std::condition_variable tour_;
    std::set<std::uint64_t> clips_a_partir_;
    std::uint64_t dernier_numero_ = 0;
};

} // namespace okavire::systeme
