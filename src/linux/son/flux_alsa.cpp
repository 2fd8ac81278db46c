/*
 * Plays clips through an ALSA PCM, leaving the opening and the writing loop to the shared PCM
 * helpers. Ecrire prepares the PCM if needed, then Finir ends the clip.
 */
#include "linux/son/flux_alsa.h"

namespace okavire::systeme {

int Flux_alsa::Ouvrir(std::unique_ptr<Flux_clips>& flux) {
    Pcm pcm;
    if (const int resultat = Ouvrir_pcm_clips(pcm); resultat != 0) {
        return resultat;
    }
    // Reached only on success: on an error the caller's `flux` is left as it was.
    flux = std::make_unique<Flux_alsa>(std::move(pcm));
    return 0;
}

Flux_alsa::Flux_alsa(Pcm pcm) : pcm_(std::move(pcm)) {}

bool Flux_alsa::Mort() {
    return Flux_mort(pcm_.get());
}

// After a clip, or a stream lost with its server meanwhile, the stream is prepared again.
Ecriture Flux_alsa::Ecrire(std::span<const std::uint8_t> echantillons,
                           const std::function<bool()>& arreter,
                           const std::function<void()>& demarre) {
    if (snd_pcm_state(pcm_.get()) != SND_PCM_STATE_PREPARED) {
        snd_pcm_prepare(pcm_.get());
    }
    return Ecrire_tout(pcm_.get(), echantillons, arreter, demarre);
}

void Flux_alsa::Finir(bool lacher) {
    if (lacher) {
        // Drop discards what is left at once, whereas drain lets it play out.
        snd_pcm_drop(pcm_.get());
    } else {
        snd_pcm_drain(pcm_.get());
    }
}

} // namespace okavire::systeme
