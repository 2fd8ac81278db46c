#pragma once

#include <memory>

#include "linux/son/flux_clips.h"

namespace okavire::systeme {

// A clips' stream through PipeWire's own client library, for a desktop whose sound server is
// PipeWire. Between clips the stream rests inactive: the server keeps it linked but runs
// nothing for it, and its sink idles. While a clip plays the stream asks the graph for a short
// cycle, apart from how much it holds: the graph returns to the desktop's own cycle once the
// clip is over, and no sample is lost when the cycle is longer than asked. While another
// program's stream runs (music), the last clip's stream stays active and silent, for a few
// minutes at most, so that the graph keeps the short cycle for the next key. Each stream has
// its own connection and loop, so that one lost with its server is only opened afresh.
class Flux_pipewire : public Flux_clips {
  public:
    // 0 with an open stream when a PipeWire server answers and has a sink to play on; ENODEV
    // when it has none (a desktop whose PipeWire only shares screens); ECONNREFUSED or ENOENT
    // when no server listens; ETIMEDOUT when one listens but does not answer.
    static int Ouvrir(std::unique_ptr<Flux_clips>& flux);

    ~Flux_pipewire() override;
    Flux_pipewire(const Flux_pipewire&) = delete;
    Flux_pipewire& operator=(const Flux_pipewire&) = delete;

    bool Mort() override;
    bool Repos_sans_cout() override { return true; }
    bool Mettre_au_repos() override;
    Ecriture Ecrire(std::span<const std::uint8_t> echantillons,
                    const std::function<bool()>& arreter,
                    const std::function<void()>& demarre) override;
    void Finir(bool lacher) override;

  private:
    struct Connexion;

    explicit Flux_pipewire(std::unique_ptr<Connexion> connexion);

    std::unique_ptr<Connexion> connexion_;
};

} // namespace okavire::systeme
