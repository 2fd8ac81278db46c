#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "linux/son/flux_son.h"
#include "linux/son/pcm_alsa.h"

namespace okavire::systeme {

// The stream through ALSA's `default` PCM, which reaches whatever sound server the desktop
// runs: the path that works everywhere. One thread of its own writes the mix a period at a
// time, keeping at most two periods ahead; it never blocks on the server (a frozen one would
// hold it for good), sleeping instead until there is room. At rest the PCM is stopped and the
// thread waits.
class Flux_alsa : public Flux_son {
  public:
    static int Ouvrir(const Contexte_flux& contexte, std::unique_ptr<Flux_son>& flux);

    Flux_alsa(Pcm pcm, const Contexte_flux& contexte);
    // The thread ends, then the PCM closes.
    ~Flux_alsa() override;
    Flux_alsa(const Flux_alsa&) = delete;
    Flux_alsa& operator=(const Flux_alsa&) = delete;

    bool Perdu() override { return perdu_; }
    void Activer() override;
    void Reposer() override;
    bool Repos_permis() override { return true; }

  private:
    void Ecrire_en_boucle();
    int Ecrire_une_periode();
    int Reprendre(snd_pcm_sframes_t erreur);

    Pcm pcm_;
    Melangeur& melangeur_;
    const std::function<void()> alerte_;
    std::mutex mutex_;
    std::condition_variable signal_;
    bool actif_ = false;
    bool arret_ = false;
    std::atomic<bool> perdu_{false};
    int reprises_sans_progres_ = 0;
    std::thread fil_;
};

} // namespace okavire::systeme
