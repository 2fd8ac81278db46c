#pragma once

#include <alsa/asoundlib.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <span>

namespace okavire::systeme {

// The clips are unsigned 8-bit samples, mono, 11025 frames per second. They reach the PCM as
// signed 16-bit samples, converted here: every sound server takes that format right, where
// PipeWire's pulse side takes an 8-bit stream's silence (128) for full scale.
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

// Opens `default` for playback at the clips' rate, in 16-bit samples, with a small buffer (which
// also asks a real sink for a low latency) and a stream that the first write starts.
int Ouvrir_pcm_clips(Pcm& pcm);

// True when the PCM takes the clips at their rate, mono, in 16-bit samples.
bool Accepte_format_clips(snd_pcm_t* pcm);

// Writes every sample, converted to 16 bits one period at a time, waiting for room, unless
// `arreter` answers true between two periods; `demarre`, if given, is called once the first samples
// are written (the stream has started). Gives 0, or ALSA's error number made positive when the
// stream cannot go on.
int Ecrire_tout(snd_pcm_t* pcm, std::span<const std::uint8_t> echantillons,
                const std::function<bool()>& arreter, const std::function<void()>& demarre = {});

} // namespace okavire::systeme
