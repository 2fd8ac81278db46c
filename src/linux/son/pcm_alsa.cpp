/*
 * Opens ALSA's `default` PCM, to play clips or to find out what it can do. One plain open serves
 * both directions; a clip stream then gets its hardware settings and, after them, its software
 * ones, while the device check only opens, tests and closes. ALSA's negative results become
 * positive error numbers on the way out.
 */
#include "linux/son/pcm_alsa.h"

#include <algorithm>
#include <array>
#include <cerrno>

namespace okavire::systeme {
namespace {

constexpr const char* nom_pcm = "default";
constexpr snd_pcm_format_t format_pcm = SND_PCM_FORMAT_S16;

void Ignorer_erreur(const char*, int, const char*, int, const char*, ...) {}

// -ENOENT (-2) becomes 2, and anything from 0 up becomes 0, since ALSA may also return positive
// values on success.
int Positif(int resultat) {
    return resultat < 0 ? -resultat : 0;
}

// Each setting narrows the same set of configurations and runs only while those before it
// succeeded, so the first failure is what comes back, still negative. The PCM itself is configured
// by the last call alone.
int Regler_materiel(snd_pcm_t* pcm) {
    snd_pcm_hw_params_t* materiel = nullptr;
    snd_pcm_hw_params_alloca(&materiel);
    snd_pcm_uframes_t periode = trames_par_periode;
    snd_pcm_uframes_t tampon = trames_par_tampon;
    int resultat = snd_pcm_hw_params_any(pcm, materiel);
    if (resultat >= 0) {
        resultat = snd_pcm_hw_params_set_access(pcm, materiel, SND_PCM_ACCESS_RW_INTERLEAVED);
    }
    if (resultat >= 0) {
        resultat = snd_pcm_hw_params_set_format(pcm, materiel, format_pcm);
    }
    if (resultat >= 0) {
        resultat = snd_pcm_hw_params_set_channels(pcm, materiel, 1);
    }
    if (resultat >= 0) {
        // The last 0 demands this exact rate: a neighbouring one would play the clips at the wrong
        // speed.
        resultat = snd_pcm_hw_params_set_rate(pcm, materiel, frequence_clips, 0);
    }
    if (resultat >= 0) {
        // Period and buffer are requests: ALSA may settle on sizes other than 256 and 512 frames.
        resultat = snd_pcm_hw_params_set_period_size_near(pcm, materiel, &periode, nullptr);
    }
    if (resultat >= 0) {
        resultat = snd_pcm_hw_params_set_buffer_size_near(pcm, materiel, &tampon);
    }
    return resultat >= 0 ? snd_pcm_hw_params(pcm, materiel) : resultat;
}

// The first write starts the stream: a threshold of one frame.
int Regler_logiciel(snd_pcm_t* pcm) {
    snd_pcm_sw_params_t* logiciel = nullptr;
    snd_pcm_sw_params_alloca(&logiciel);
    int resultat = snd_pcm_sw_params_current(pcm, logiciel);
    if (resultat >= 0) {
        resultat = snd_pcm_sw_params_set_start_threshold(pcm, logiciel, 1);
    }
    return resultat >= 0 ? snd_pcm_sw_params(pcm, logiciel) : resultat;
}

} // namespace

void Taire_alsa() {
    snd_lib_error_set_handler(Ignorer_erreur);
}

int Ouvrir_pcm(Pcm& pcm, snd_pcm_stream_t sens, int mode) {
    snd_pcm_t* ouvert = nullptr;
    int resultat = snd_pcm_open(&ouvert, nom_pcm, sens, mode);
    if (resultat == -ENOENT) {
        // ALSA read its configuration while no sound server ran, and keeps it: read it again
        // so that a server started since is found.
        snd_config_update_free_global();
        resultat = snd_pcm_open(&ouvert, nom_pcm, sens, mode);
    }
    if (resultat < 0) {
        return Positif(resultat);
    }
    pcm.reset(ouvert);
    return 0;
}

int Ouvrir_pcm_clips(Pcm& pcm, int mode) {
    // Kept local until it is configured: on failure it closes here and `pcm` keeps what it held.
    Pcm ouvert;
    if (const int resultat = Ouvrir_pcm(ouvert, SND_PCM_STREAM_PLAYBACK, mode); resultat != 0) {
        return resultat;
    }
    int resultat = Regler_materiel(ouvert.get());
    if (resultat >= 0) {
        resultat = Regler_logiciel(ouvert.get());
    }
    if (resultat < 0) {
        return Positif(resultat);
    }
    pcm = std::move(ouvert);
    return 0;
}

namespace {

// True when the PCM takes the clips at their rate, mono, in 16-bit samples.
bool Accepte_format_clips(snd_pcm_t* pcm) {
    snd_pcm_hw_params_t* materiel = nullptr;
    snd_pcm_hw_params_alloca(&materiel);
    return snd_pcm_hw_params_any(pcm, materiel) >= 0 &&
           snd_pcm_hw_params_test_format(pcm, materiel, format_pcm) == 0 &&
           snd_pcm_hw_params_test_channels(pcm, materiel, 1) == 0 &&
           snd_pcm_hw_params_test_rate(pcm, materiel, frequence_clips, 0) == 0;
}

} // namespace

Reponses_verification Interroger_pcm() {
    Pcm capture;
    Pcm lecture;
    const int entree = Ouvrir_pcm(capture, SND_PCM_STREAM_CAPTURE);
    // Asked even when capture failed, so a machine with no microphone still gets its playback
    // answer.
    const int sortie = Ouvrir_pcm(lecture, SND_PCM_STREAM_PLAYBACK);
    const bool accepte = sortie == 0 && Accepte_format_clips(lecture.get());
    return {entree, sortie, accepte ? format_11025_mono_8_bits : 0u};
}

} // namespace okavire::systeme
