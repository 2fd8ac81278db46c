#pragma once

#include <alsa/asoundlib.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <span>

namespace okavire::systeme {

// The clips' format on a PCM: unsigned 8-bit samples, mono, 11025 frames per second.
constexpr unsigned frequence_clips = 11025;

struct Fermeture_pcm {
    void operator()(snd_pcm_t* pcm) const { snd_pcm_close(pcm); }
};
using Pcm = std::unique_ptr<snd_pcm_t, Fermeture_pcm>;

// Keeps ALSA from printing its own errors on the program's standard error.
void Taire_alsa();

// Opens the `default` PCM in the given direction. Gives 0, or ALSA's error number made
// positive. These calls may block for as long as the sound server does not answer.
int Ouvrir_pcm(Pcm& pcm, snd_pcm_stream_t sens);

// Opens `default` for playback in the clips' format, with a small buffer (which also asks a
// real sink for a low latency) and a stream that the first write starts.
int Ouvrir_pcm_clips(Pcm& pcm);

// True when the PCM takes the clips' format.
bool Accepte_format_clips(snd_pcm_t* pcm);

// Writes every sample, waiting for room, unless `arreter` answers true between two periods;
// `demarre`, if given, is called once the first samples are written (the stream has
// started). Gives 0, or ALSA's error number made positive when the stream cannot go on.
int Ecrire_tout(snd_pcm_t* pcm, std::span<const std::uint8_t> echantillons,
                const std::function<bool()>& arreter, const std::function<void()>& demarre = {});

} // namespace okavire::systeme
