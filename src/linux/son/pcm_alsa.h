#pragma once

#include <alsa/asoundlib.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>

#include "linux/son/melangeur.h"

namespace okavire::systeme {

// 256 frames a period and two in the buffer: about 46 ms queued at most. PipeWire's ALSA plugin
// loses samples of a stream whose period is shorter than the graph's cycle; 256 frames (23 ms)
// is longer than a desktop's default cycle (1024 frames at 48 kHz).
constexpr snd_pcm_uframes_t trames_par_periode = 256;
constexpr snd_pcm_uframes_t trames_par_tampon = 2 * trames_par_periode;

struct Fermeture_pcm {
    void operator()(snd_pcm_t* pcm) const { snd_pcm_close(pcm); }
};
using Pcm = std::unique_ptr<snd_pcm_t, Fermeture_pcm>;

// Keeps ALSA from printing its own errors on the program's standard error.
void Taire_alsa();

// Opens the `default` PCM in the given direction. Gives 0, or ALSA's error number made
// positive. These calls may block for as long as the sound server does not answer.
int Ouvrir_pcm(Pcm& pcm, snd_pcm_stream_t sens, int mode = 0);

// Opens `default` for playback at the clips' rate, in 16-bit samples, with a small buffer (which
// also asks a real sink for a low latency) and a stream that the first write starts.
int Ouvrir_pcm_clips(Pcm& pcm, int mode = 0);

// The device check's answers, each 0 or a positive error number.
struct Reponses_verification {
    int entree = 0;            // `default` opened for capture
    int sortie = 0;            // `default` opened for playback
    std::uint32_t formats = 0; // the clips' format bit when the playback takes it
};

// Asks them on the caller's thread: it may block for as long as the server does not answer.
Reponses_verification Interroger_pcm();

} // namespace okavire::systeme
