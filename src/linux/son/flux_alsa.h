#pragma once

#include "linux/son/flux_clips.h"
#include "linux/son/pcm_alsa.h"

namespace okavire::systeme {

// A clips' stream through ALSA's `default` PCM, which reaches whatever sound server the
// desktop runs: the path that works everywhere. It does not rest: behind ALSA's pulse plugin a
// paused stream keeps PulseAudio's sink waking at the latency it asked for (+0.3 % of a core
// while the editor is idle), and every prepare makes a new stream on the server anyway. It
// waits prepared, and is not kept once its clip is over.
class Flux_alsa : public Flux_clips {
  public:
    static int Ouvrir(std::unique_ptr<Flux_clips>& flux);

    explicit Flux_alsa(Pcm pcm);

    bool Mort() override;
    bool Repos_sans_cout() override { return false; }
    bool Mettre_au_repos() override { return false; }
    Ecriture Ecrire(std::span<const std::uint8_t> echantillons,
                    const std::function<bool()>& arreter,
                    const std::function<void()>& demarre) override;
    void Finir(bool lacher) override;

  private:
    Pcm pcm_;
};

} // namespace okavire::systeme
