#pragma once

#include <alsa/asoundlib.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>

#include "linux/son/flux_clips.h"

namespace okavire::systeme {

// 256 frames a period and 1024 in the buffer: about 93 ms queued at most. PipeWire's ALSA
// plugin loses samples of a stream whose period is shorter than the graph's cycle; 256 frames
// (23 ms) is longer than a desktop's default cycle (1024 frames at 48 kHz).
constexpr snd_pcm_uframes_t trames_par_periode = 256;
constexpr snd_pcm_uframes_t trames_par_tampon = trames_avant_ecoute;

struct Fermeture_pcm {
    void operator()(snd_pcm_t* pcm) const { snd_pcm_close(pcm); }
};
using Pcm = std::unique_ptr<snd_pcm_t, Fermeture_pcm>;

// Keeps ALSA from printing its own errors on the program's standard error.
void Taire_alsa();

// Opens the `default` PCM in the given direction. Gives 0, or ALSA's error number made
// positive. These calls may block for as long as the sound server does not answer.
int Ouvrir_pcm(Pcm& pcm, snd_pcm_stream_t sens);

// Opens `default` for playback at the clips' rate, in 16-bit samples, with a small buffer (which
// also asks a real sink for a low latency) and a stream that the first write starts.
int Ouvrir_pcm_clips(Pcm& pcm);

// True when the PCM takes the clips at their rate, mono, in 16-bit samples.
bool Accepte_format_clips(snd_pcm_t* pcm);

// The stream has lost its server: it would take a clip and stay silent. Asked of what the
// stream knows, without waiting on the server: the pulse plugin's delay fails once its server
// is gone; PipeWire's plugin, asked for the room in its buffer, finds the stream in underrun.
// Only for a stream that plays nothing.
bool Flux_mort(snd_pcm_t* pcm);

// Writes every sample, converted to 16 bits one period at a time, waiting for room, unless
// `arreter` answers true between two periods; `demarre`, if given, is called once the first samples
// are written (the stream has started). The error is set when the stream cannot go on.
Ecriture Ecrire_tout(snd_pcm_t* pcm, std::span<const std::uint8_t> echantillons,
                     const std::function<bool()>& arreter,
                     const std::function<void()>& demarre = {});

} // namespace okavire::systeme
