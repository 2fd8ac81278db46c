#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "linux/son/choix_flux.h"
#include "linux/son/pcm_alsa.h"

namespace okavire::systeme {
namespace {

constexpr int reprise_silencieuse = 1;
// An underrun caught up with is followed by a write that goes through. Once PipeWire's own
// ALSA plugin has lost its server, every write is an underrun that recovers at once: with
// nothing written between them, recoveries mean the end.
constexpr int reprises_sans_progres_max = 2;

// One thread of its own writes the mix a period at a time, keeping at most the PCM's two
// periods ahead; it never blocks on the server (a frozen one would hold it for good), sleeping
// instead until there is room. At rest the PCM is stopped and the thread waits.
class Flux_alsa : public Flux_son {
  public:
    Flux_alsa(Pcm pcm, const Contexte_flux& contexte)
        : pcm_(std::move(pcm)), melangeur_(contexte.melangeur), alerte_(contexte.alerte),
          fil_([this] { Ecrire_en_boucle(); }) {}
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

Flux_alsa::~Flux_alsa() {
    {
        const std::lock_guard verrou(mutex_);
        arret_ = true;
    }
    signal_.notify_all();
    fil_.join();
}

void Flux_alsa::Activer() {
    {
        const std::lock_guard verrou(mutex_);
        actif_ = true;
    }
    signal_.notify_all();
}

void Flux_alsa::Reposer() {
    const std::lock_guard verrou(mutex_);
    actif_ = false;
}

void Flux_alsa::Ecrire_en_boucle() {
    std::unique_lock verrou(mutex_);
    while (!arret_ && !perdu_) {
        if (!actif_) {
            snd_pcm_drop(pcm_.get());
            signal_.wait(verrou, [this] { return actif_ || arret_; });
            snd_pcm_prepare(pcm_.get());
            continue;
        }
        verrou.unlock();
        const int resultat = Ecrire_une_periode();
        verrou.lock();
        if (resultat != 0) {
            perdu_ = true;
            alerte_();
        }
    }
}

// An underrun is caught up with; a server that has gone away ends the stream: 0, or the
// error number, positive.
int Flux_alsa::Reprendre(snd_pcm_sframes_t erreur) {
    const int reprise = snd_pcm_recover(pcm_.get(), static_cast<int>(erreur), reprise_silencieuse);
    if (reprise < 0) {
        return -reprise;
    }
    return ++reprises_sans_progres_ > reprises_sans_progres_max ? EIO : 0;
}

// Mixes and writes one period once there is room for it; else sleeps until there should be.
int Flux_alsa::Ecrire_une_periode() {
    snd_pcm_t* pcm = pcm_.get();
    const snd_pcm_sframes_t place = snd_pcm_avail_update(pcm);
    if (place < 0) {
        return Reprendre(place);
    }
    if (place < static_cast<snd_pcm_sframes_t>(trames_par_periode)) {
        const auto manque = static_cast<std::size_t>(trames_par_periode - place);
        std::this_thread::sleep_for(std::chrono::microseconds(
            std::max<std::size_t>(1000, manque * 1'000'000 / frequence_clips)));
        return 0;
    }
    snd_pcm_sframes_t retard = 0;
    if (snd_pcm_delay(pcm, &retard) < 0 || retard < 0) {
        retard = 0;
    }
    std::array<std::int16_t, trames_par_periode> periode{};
    melangeur_.Remplir(periode, static_cast<std::size_t>(retard), Instant_son());
    const snd_pcm_sframes_t ecrites = snd_pcm_writei(pcm, periode.data(), periode.size());
    if (ecrites < 0) {
        return Reprendre(ecrites);
    }
    reprises_sans_progres_ = 0;
    return 0;
}

} // namespace

int Ouvrir_flux_alsa(const Contexte_flux& contexte, std::unique_ptr<Flux_son>& flux) {
    Pcm pcm;
    if (const int resultat = Ouvrir_pcm_clips(pcm, SND_PCM_NONBLOCK); resultat != 0) {
        return resultat;
    }
    flux = std::make_unique<Flux_alsa>(std::move(pcm), contexte);
    return 0;
}

} // namespace okavire::systeme
