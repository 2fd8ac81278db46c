#include "linux/son/flux_alsa.h"

namespace okavire::systeme {

int Flux_alsa::Ouvrir(std::unique_ptr<Flux_clips>& flux) {
    Pcm pcm;
    if (const int resultat = Ouvrir_pcm_clips(pcm); resultat != 0) {
        return resultat;
    }
    flux = std::make_unique<Flux_alsa>(std::move(pcm));
    return 0;
}

Flux_alsa::Flux_alsa(Pcm pcm)
    : pcm_(std::move(pcm)), repos_sans_cout_(Pause_sans_cout(pcm_.get())) {}

bool Flux_alsa::Mort() {
    return Flux_mort(pcm_.get());
}

bool Flux_alsa::Mettre_au_repos() {
    if (!repos_sans_cout_) {
        return false;
    }
    if (Est_en_pause(pcm_.get())) {
        return true;
    }
    Preparer_si_arrete();
    return Mettre_en_pause(pcm_.get());
}

// A stream at rest takes its clip's first samples while still paused, and is resumed once they
// are there: the clip starts whole, without the server waiting on an empty stream.
Ecriture Flux_alsa::Ecrire(std::span<const std::uint8_t> echantillons,
                           const std::function<bool()>& arreter,
                           const std::function<void()>& demarre) {
    const bool en_pause = Est_en_pause(pcm_.get());
    if (!en_pause) {
        Preparer_si_arrete();
    }
    return Ecrire_tout(pcm_.get(), echantillons, arreter, [&] {
        if (en_pause && Reprendre(pcm_.get()) == 0) {
            Attendre_depart(pcm_.get(), attente_depart);
        }
        demarre();
    });
}

void Flux_alsa::Finir(bool lacher) {
    if (lacher) {
        snd_pcm_drop(pcm_.get());
    } else {
        snd_pcm_drain(pcm_.get());
    }
}

// After a clip, or a stream lost with its server meanwhile.
void Flux_alsa::Preparer_si_arrete() {
    if (snd_pcm_state(pcm_.get()) != SND_PCM_STATE_PREPARED) {
        snd_pcm_prepare(pcm_.get());
    }
}

} // namespace okavire::systeme
