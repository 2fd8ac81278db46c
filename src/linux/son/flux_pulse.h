#pragma once

#include <memory>

#include "linux/son/flux_clips.h"

namespace okavire::systeme {

// A clips' stream through PulseAudio's own client library, for a desktop whose sound server is
// PulseAudio. Between clips the stream rests corked: the server keeps it but mixes nothing for
// it, and its sink idles, then suspends. A clip is written whole while the stream is corked,
// then uncorked: the server mixes it in at once, from its first sample. Each stream has its
// own connection and loop, so that one lost with its server is only opened afresh.
class Flux_pulse : public Flux_clips {
  public:
    // 0 with an open stream when a PulseAudio server answers; ECONNREFUSED when none listens;
    // ETIMEDOUT when one listens but does not answer.
    static int Ouvrir(std::unique_ptr<Flux_clips>& flux);

    ~Flux_pulse() override;
    Flux_pulse(const Flux_pulse&) = delete;
    Flux_pulse& operator=(const Flux_pulse&) = delete;

    bool Mort() override;
    bool Repos_sans_cout() override { return true; }
    bool Mettre_au_repos() override;
    Ecriture Ecrire(std::span<const std::uint8_t> echantillons,
                    const std::function<bool()>& arreter,
                    const std::function<void()>& demarre) override;
    void Finir(bool lacher) override;

  private:
    struct Connexion;

    explicit Flux_pulse(std::unique_ptr<Connexion> connexion);

    std::unique_ptr<Connexion> connexion_;
};

} // namespace okavire::systeme
