#pragma once

#include <alsa/asoundlib.h>

#include <chrono>
#include <cstdint>

namespace okavire::systeme {

// The device check's questions to ALSA, each asked on a thread of its own and answered by
// `limite` at the latest (ETIMEDOUT after it). Results are 0 or a positive error number.

// Whether `default` opens in that direction.
int Essayer_pcm(snd_pcm_stream_t sens, std::chrono::steady_clock::time_point limite);

// Opens `default` for playback; on success `formats` gets the bit of the clips' format
// when that output takes it.
int Lire_formats_sortie(std::uint32_t& formats, std::chrono::steady_clock::time_point limite);

// Every answer of the device check, asked at once.
struct Reponses_verification {
    int entree = 0;            // `default` opened for capture
    int sortie = 0;            // `default` opened for playback
    std::uint32_t formats = 0; // the clips' format bit when the playback takes it
};

// Asks them on the caller's thread: it may block for as long as the server does not answer.
Reponses_verification Interroger_pcm();

} // namespace okavire::systeme
