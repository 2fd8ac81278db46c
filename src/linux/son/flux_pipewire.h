#pragma once

#include <memory>

#include "linux/son/flux_son.h"

namespace okavire::systeme {

// The stream through PipeWire's own client library, for a desktop whose sound server is
// PipeWire. Its process callback runs on the stream's data thread, in real time, at each
// cycle of the graph. Active, it asks the graph for a short cycle, so that a key's clip is
// heard within a few milliseconds. At rest it is inactive: the server keeps it linked but runs
// nothing for it, and its sink idles. It rests only while no other program's stream runs: a
// stream made inactive under a running graph was seen to make the whole graph miss its next
// cycle, a click in the other program's sound.
class Flux_pipewire : public Flux_son {
  public:
    // 0 with an open stream when a PipeWire server answers and has a sink to play on; ENODEV
    // when it has none (a desktop whose PipeWire only shares screens); ECONNREFUSED or ENOENT
    // when no server listens; ETIMEDOUT when one listens but does not answer.
    static int Ouvrir(const Contexte_flux& contexte, std::unique_ptr<Flux_son>& flux);

    ~Flux_pipewire() override;
    Flux_pipewire(const Flux_pipewire&) = delete;
    Flux_pipewire& operator=(const Flux_pipewire&) = delete;

    bool Perdu() override;
    void Activer() override;
    void Reposer() override;
    bool Repos_permis() override;

  private:
    struct Connexion;

    explicit Flux_pipewire(std::unique_ptr<Connexion> connexion);

    std::unique_ptr<Connexion> connexion_;
};

} // namespace okavire::systeme
