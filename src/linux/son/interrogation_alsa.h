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

} // namespace okavire::systeme
