#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>

namespace okavire::systeme {

// The clips are unsigned 8-bit samples, mono, 11025 frames per second.
constexpr unsigned frequence_clips = 11025;

// They reach the server as signed 16-bit samples, the same levels with silence at 0: every
// sound server takes that format right, where PipeWire's pulse side takes an 8-bit stream's
// silence (128) for full scale.
constexpr std::int16_t En_16_bits(std::uint8_t echantillon) {
    constexpr int silence_8_bits = 128;
    constexpr int echelle_16_bits = 256;
    return static_cast<std::int16_t>((echantillon - silence_8_bits) * echelle_16_bits);
}

// A stream lost before it had taken this many frames of a clip had played none of it yet: its
// buffer holds that much ahead of what is heard.
constexpr std::size_t trames_avant_ecoute = 1024;

// The pace of a clip's thread on a sound server's own client.
namespace rythme {
// How long a stream set going may wait for the server to take it: the server does it on its
// main thread, which is not real-time, and was seen to take over 150 ms on a busy machine.
constexpr std::chrono::milliseconds attente_depart{500};
constexpr std::chrono::microseconds pas_depart{500};
// How often the clip's thread asks whether the clip is to stop, while the server takes it.
constexpr std::chrono::milliseconds pas_lecture{2};
// Beyond the clip's own length, how long its end may take to be heard.
constexpr std::chrono::seconds marge_fin{1};

// How long so many frames of a clip last.
constexpr std::chrono::nanoseconds Duree(std::size_t trames) {
    return std::chrono::nanoseconds(std::chrono::seconds(trames)) / frequence_clips;
}
} // namespace rythme

// What a write gave: 0 or an error number, positive, and the frames written.
struct Ecriture {
    int erreur = 0;
    std::size_t trames = 0;
};

// One stream of the sound server that plays the clips of one opening, one after another.
// It is driven from one of the sound's threads alone, and every call may wait on the server.
class Flux_clips {
  public:
    virtual ~Flux_clips() = default;

    // The stream has lost its server: it would take a clip and stay silent. Asked of what the
    // stream knows, without waiting on the server; only of a stream that plays nothing.
    virtual bool Mort() = 0;
    // Whether a stream at rest costs its server nothing, so that it may rest for as long as
    // the editor is idle and serve clip after clip.
    virtual bool Repos_sans_cout() = 0;
    // Puts a stream that waits for its clip to rest, where that costs the server nothing: it
    // mixes nothing for it and lets its sink idle, yet keeps it, so that a clip resumes it
    // instead of creating a new one. False where it cannot: the stream then waits ready.
    virtual bool Mettre_au_repos() = 0;
    // Plays every sample, unless `arreter` answers true, which is asked at least once a
    // period. `demarre` is called once the server takes the clip's first samples: a clip that
    // started before would otherwise begin on the very same sample. The error is set when the
    // stream cannot go on; `trames` then tells how much of the clip it took.
    virtual Ecriture Ecrire(std::span<const std::uint8_t> echantillons,
                            const std::function<bool()>& arreter,
                            const std::function<void()>& demarre) = 0;
    // Once written: waits until the clip has been heard to its end, or drops what is left of
    // it when `lacher`. The stream is then ready for the next clip.
    virtual void Finir(bool lacher) = 0;
};

// Opens a stream for the clips: 0, or an error number, positive.
using Ouvreur_flux = std::function<int(std::unique_ptr<Flux_clips>&)>;

} // namespace okavire::systeme
