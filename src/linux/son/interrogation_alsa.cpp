#include "linux/son/interrogation_alsa.h"

#include <cerrno>
#include <utility>

#include "core/plateforme/peripherique_wave.h"
#include "linux/son/pcm_alsa.h"
#include "linux/son/tache_bornee.h"

namespace okavire::systeme {

int Essayer_pcm(snd_pcm_stream_t sens, std::chrono::steady_clock::time_point limite) {
    const auto resultat = Executer_avant(
        [sens] {
            Pcm pcm;
            return Ouvrir_pcm(pcm, sens);
        },
        limite);
    return resultat.value_or(ETIMEDOUT);
}

int Lire_formats_sortie(std::uint32_t& formats, std::chrono::steady_clock::time_point limite) {
    const auto resultat = Executer_avant(
        [] {
            Pcm pcm;
            const int ouverture = Ouvrir_pcm(pcm, SND_PCM_STREAM_PLAYBACK);
            const bool accepte = ouverture == 0 && Accepte_format_clips(pcm.get());
            return std::pair{ouverture, accepte ? format_11025_mono_8_bits : 0u};
        },
        limite);
    if (!resultat) {
        return ETIMEDOUT;
    }
    if (resultat->first == 0) {
        formats = resultat->second;
    }
    return resultat->first;
}

} // namespace okavire::systeme
