#pragma once

#include <memory>

#include "linux/son/flux_son.h"

namespace okavire::systeme {

// The stream through PulseAudio's own client library, for a desktop whose sound server is
// PulseAudio. Its write callback runs on the connection's loop thread, asking for what the
// server's buffer has room for. At rest it is corked and empty: the server mixes nothing for
// it, and its sink idles, then suspends. It is woken with its buffer filled at once, then
// uncorked: the server mixes it from its next block.
class Flux_pulse : public Flux_son {
  public:
    // 0 with an open stream when a PulseAudio server answers; ECONNREFUSED when none listens;
    // ETIMEDOUT when one listens but does not answer.
    static int Ouvrir(const Contexte_flux& contexte, std::unique_ptr<Flux_son>& flux);

    ~Flux_pulse() override;
    Flux_pulse(const Flux_pulse&) = delete;
    Flux_pulse& operator=(const Flux_pulse&) = delete;

    bool Perdu() override;
    void Activer() override;
    void Reposer() override;
    bool Repos_permis() override { return true; }

  private:
    struct Connexion;

    explicit Flux_pulse(std::unique_ptr<Connexion> connexion);

    std::unique_ptr<Connexion> connexion_;
};

} // namespace okavire::systeme
