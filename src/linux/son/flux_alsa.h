#pragma once

#include <chrono>

#include "linux/son/flux_clips.h"
#include "linux/son/pcm_alsa.h"

namespace okavire::systeme {

// A clips' stream through ALSA's `default` PCM, which reaches whatever sound server the
// desktop runs: the path that works everywhere. Through PipeWire's own ALSA plugin the stream
// rests paused, which costs the server nothing; behind ALSA's pulse plugin a paused stream
// would keep the sink waking, and every prepare makes a new stream on the server anyway, so
// there it waits prepared and is not kept once its clip is over.
class Flux_alsa : public Flux_clips {
  public:
    static int Ouvrir(std::unique_ptr<Flux_clips>& flux);

    explicit Flux_alsa(Pcm pcm);

    bool Mort() override;
    bool Repos_sans_cout() override { return repos_sans_cout_; }
    bool Mettre_au_repos() override;
    Ecriture Ecrire(std::span<const std::uint8_t> echantillons,
                    const std::function<bool()>& arreter,
                    const std::function<void()>& demarre) override;
    void Finir(bool lacher) override;

  private:
    // The longest a clip resumed from rest waits for its stream to start: the server's next
    // cycle, or its sink's wake. The server resumes a stream on its main thread, which is not
    // real-time: on a busy machine that was seen to take over 150 ms.
    static constexpr std::chrono::milliseconds attente_depart{500};

    void Preparer_si_arrete();

    Pcm pcm_;
    const bool repos_sans_cout_;
};

} // namespace okavire::systeme
