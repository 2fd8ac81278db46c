/*
 * Probes ALSA by opening a PCM, keeping the result code and letting the handle close on return;
 * the two bounded entry points run a probe through Executer_avant, the third runs both directions
 * in turn on the caller's thread.
 */
#include "linux/son/interrogation_alsa.h"

#include <cerrno>
#include <utility>

#include "core/plateforme/peripherique_wave.h"
#include "linux/son/pcm_alsa.h"
#include "linux/son/tache_bornee.h"

namespace okavire::systeme {
namespace {

int Ouvrir_et_fermer(snd_pcm_stream_t sens) {
    Pcm pcm;
    return Ouvrir_pcm(pcm, sens);
}

std::pair<int, std::uint32_t> Formats_sortie() {
    Pcm pcm;
    const int ouverture = Ouvrir_pcm(pcm, SND_PCM_STREAM_PLAYBACK);
    // The format is asked only of a PCM that opened; one that opens but refuses it yields {0, 0},
    // a failed open {error, 0}.
    const bool accepte = ouverture == 0 && Accepte_format_clips(pcm.get());
    return {ouverture, accepte ? format_11025_mono_8_bits : 0u};
}

} // namespace

int Essayer_pcm(snd_pcm_stream_t sens, std::chrono::steady_clock::time_point limite) {
    return Executer_avant([sens] { return Ouvrir_et_fermer(sens); }, limite).value_or(ETIMEDOUT);
}

int Lire_formats_sortie(std::uint32_t& formats, std::chrono::steady_clock::time_point limite) {
    const auto resultat = Executer_avant(Formats_sortie, limite);
    if (!resultat) {
        return ETIMEDOUT;
    }
    // On a timeout or a failed open, `formats` keeps the caller's value; a refused format sets it
    // to 0.
    if (resultat->first == 0) {
        formats = resultat->second;
    }
    return resultat->first;
}

Reponses_verification Interroger_pcm() {
    const auto [sortie, formats] = Formats_sortie();
    // The playback PCM has already closed here, so the two directions are not held open together.
    return {Ouvrir_et_fermer(SND_PCM_STREAM_CAPTURE), sortie, formats};
}

} // namespace okavire::systeme
