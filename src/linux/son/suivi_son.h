#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>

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

    void Abandonner_ouverture();
    void Finir_abandon();
    bool Ouverture_bloquee() const;

    // A clip could not be written: the server it was opened on has gone away, and so have
    // the streams opened in advance on it.
    void Signaler_flux_perdu();
    // True once after a stream was lost.
    bool Prendre_flux_perdu();

  private:
    mutable std::mutex mutex_;
    std::condition_variable plus_de_clip_;
    std::size_t clips_ = 0;
    std::size_t abandons_ = 0;
    std::atomic<bool> flux_perdu_{false};
};

} // namespace okavire::systeme
