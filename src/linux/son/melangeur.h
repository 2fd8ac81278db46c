#pragma once

#include <sys/types.h>

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "core/plateforme/peripherique_wave.h"
#include "linux/son/file_sans_verrou.h"

namespace okavire::systeme {

// The clips are unsigned 8-bit samples, mono, 11025 frames per second.
constexpr unsigned frequence_clips = 11025;

// They reach the server as signed 16-bit samples, the same levels with silence at 0: every
// sound server takes that format right, where PipeWire's pulse side takes an 8-bit stream's
// silence (128) for full scale.
constexpr std::int32_t En_16_bits(std::uint8_t echantillon) {
    constexpr int silence_8_bits = 128;
    constexpr int echelle_16_bits = 256;
    return (echantillon - silence_8_bits) * echelle_16_bits;
}

// The clips of every opening of the wave device, mixed into the one stream of the process.
//
// Each opening is a voice: a slot made ahead with room for the longest clip, so that playing one
// asks nothing of the server. The stream's real-time callback (Remplir) mixes the playing voices;
// it neither allocates nor locks: the other threads hand it their orders through one queue and
// it tells them of the clips it has finished through another. Those threads share a lock of
// their own. A clip's done flag is set by the courier (Relever), off the callback, once its last
// sample has been heard: mixed, then played through the stream's own delay.
class Melangeur {
  public:
    static constexpr std::size_t voix_max = 64;
    static constexpr std::size_t voix_d_avance = 4;
    static constexpr std::size_t octets_max = 100000;

    struct Voix;

    Melangeur();
    ~Melangeur();
    Melangeur(const Melangeur&) = delete;
    Melangeur& operator=(const Melangeur&) = delete;

    // Of the threads that open the device and write to it.

    // A free slot, made if need be; null once `voix_max` are open.
    Voix* Prendre_voix();
    // The opening is closed: a clip still playing on it stops, and the slot serves again.
    void Rendre_voix(Voix& voix);
    // Queues the clip (a copy), which starts whole at the next cycle; its header is marked done
    // once it has been heard. EBUSY while the voice's previous clip still plays. An empty clip
    // is done at once.
    Resultat_wave Jouer(Voix& voix, Entete_wave& entete);
    // Stops the clip at the next cycle, and marks it done now.
    void Arreter(Voix& voix);
    // The header is the editor's again: nothing here touches it any more.
    void Detacher(Voix& voix);
    // Clips written and not done yet.
    std::size_t Clips_en_cours() const;

    // Of the courier. Sets the done flag of every clip heard by `instant` (nanoseconds of the
    // clock the callback is given).
    void Relever(std::int64_t instant);
    // Once no callback can run any more (the stream is gone): every clip written is over,
    // heard or not, and marked done.
    void Abandonner();
    // The thread of the last callback, 0 before the first: the one to run in real time.
    pid_t Fil_remplissage() const { return fil_remplissage_.load(std::memory_order_relaxed); }
    // Instant of the last callback, -1 before the first: a stream that has stopped asking.
    std::int64_t Dernier_remplissage() const {
        return dernier_remplissage_.load(std::memory_order_acquire);
    }

    // The stream's callback, at `instant`: fills the buffer with the mix; `retard` frames are
    // still to be heard before its first one.
    void Remplir(std::span<std::int16_t> sortie, std::size_t retard, std::int64_t instant);
    // Of the callback's thread: nothing plays, and the last clip has been heard, so that what
    // the stream still holds ahead is silence, which it may drop.
    bool Rien_a_entendre(std::int64_t instant) const;

  private:
    struct Ordre {
        enum Type : std::uint8_t { jouer, arreter } type = jouer;
        Voix* voix = nullptr;
        std::uint32_t generation = 0;
        std::uint32_t longueur = 0;
    };
    // A clip the callback has let go: played to its end, or stopped.
    struct Avis {
        Voix* voix = nullptr;
        std::uint32_t generation = 0;
        bool arrete = false;
        std::uint64_t trame_fin = 0; // the first frame after its last sample
    };

    // The callback's side.
    void Prendre_ordres();
    void Lacher(std::size_t rang, bool arrete);
    void Publier(std::int64_t entendue, std::int64_t instant);

    // The courier's side, under the lock.
    void Recevoir(const Avis& avis);
    std::uint64_t Trames_entendues(std::int64_t instant) const;
    void Marquer_fait(Voix& voix);

    mutable std::mutex controle_;
    std::vector<std::unique_ptr<Voix>> voix_; // reserved ahead: the slots never move
    File_sans_verrou<Ordre, 2 * voix_max> ordres_;
    File_sans_verrou<Avis, voix_max> avis_;

    // The callback's own.
    std::array<Voix*, voix_max> actives_{};
    std::size_t nombre_actives_ = 0;
    std::uint64_t trames_ = 0;
    std::uint64_t derniere_fin_ = 0; // the frame after the last clip's last sample

    // Published by the callback, read by the courier under a sequence count.
    std::atomic<std::uint32_t> sequence_{0};
    std::atomic<std::uint64_t> trames_melangees_{0};
    std::atomic<std::int64_t> trame_ancre_{0}; // the frame heard at `instant_ancre_`
    std::atomic<std::int64_t> instant_ancre_{0};
    std::atomic<std::int64_t> dernier_remplissage_{-1};
    std::atomic<pid_t> fil_remplissage_{0};
};

} // namespace okavire::systeme
