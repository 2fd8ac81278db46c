#pragma once

#include <pipewire/pipewire.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace okavire::systeme {

// The audio streams of other programs on a PipeWire server, followed through a connection's
// registry, to tell whether one of them keeps the graph running: music playing, a call, a
// recording. A passive stream (a level meter) keeps nothing running and is not counted, nor is
// the editor's own. Made and ended under the connection's loop lock; its events come on the
// loop's thread; asked from any thread.
class Flux_tiers_pipewire {
  public:
    // `changement` is called, on the loop's thread, when the first stream of another program
    // starts running or the last one stops.
    Flux_tiers_pipewire(std::string nom_propre, std::function<void()> changement);
    ~Flux_tiers_pipewire();
    Flux_tiers_pipewire(const Flux_tiers_pipewire&) = delete;
    Flux_tiers_pipewire& operator=(const Flux_tiers_pipewire&) = delete;

    // Starts following the server's streams: 0, or ENOMEM.
    int Suivre(pw_core* coeur);
    bool Un_en_cours() const { return en_cours_.load(); }

  private:
    struct Noeud;

    void Ajouter(std::uint32_t id, const spa_dict* proprietes);
    void Retirer(std::uint32_t id);
    void Recompter();
    static void Objet(void* donnees, std::uint32_t id, std::uint32_t permissions, const char* type,
                      std::uint32_t version, const spa_dict* proprietes);
    static void Objet_retire(void* donnees, std::uint32_t id);
    static void Info(void* donnees, const pw_node_info* info);

    std::string nom_propre_;
    std::function<void()> changement_;
    std::atomic<bool> en_cours_{false};
    pw_registry* registre_ = nullptr;
    spa_hook ecoute_registre_{};
    std::vector<std::unique_ptr<Noeud>> noeuds_;
};

} // namespace okavire::systeme
