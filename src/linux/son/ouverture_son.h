#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "core/plateforme/peripherique_wave.h"
#include "linux/son/fils_son.h"
#include "linux/son/flux_clips.h"
#include "linux/son/suivi_son.h"

namespace okavire::systeme {

// One opening of the wave device: a stream of its own, opened, fed and drained by one of the
// sound's threads so that the window's thread never waits on the sound server. The window's
// thread only hands over a copy of the clip and reads the header's flags. An opening may be
// launched ahead of its clip, and wait ready until one is written or it is closed. Where its
// stream rests at no cost, it rests meanwhile; elsewhere an opening left unclaimed a few
// seconds closes its stream and opens it again when claimed. While it waits, its thread checks
// now and then that the stream still has its server, and opens it afresh when it has not (the
// server was restarted): the clip then finds a live stream.
//
// The header belongs to the editor: the thread sets its done flag only while the header is
// still attached, under the lock, and reset, unprepare and close detach it; after those
// calls nothing here touches it.
class Ouverture_son : public std::enable_shared_from_this<Ouverture_son> {
  public:
    // How long an opening made ahead keeps a stream that does not rest while no clip claims
    // it. Such a stream keeps the server mixing; paused behind the pulse plugin, it
    // would keep PulseAudio's sink waking at the latency it asked for, and a key's clip would
    // start only at the sink's next block, together with a clip typed just after it. Typing
    // keeps the spares in use, and the first key after a longer pause pays one open there.
    static constexpr std::chrono::seconds repos_spare{3};
    // How often a waiting stream is checked: a query of what the stream knows, on its own
    // thread, that costs the server nothing.
    static constexpr std::chrono::milliseconds periode_verification{250};
    // Room for the longest clip of the voice, reserved ahead so that writing one allocates
    // nothing.
    static constexpr std::size_t capacite_clip = 16 * 1024;

    Ouverture_son(std::shared_ptr<Suivi_son> suivi, Ouvreur_flux ouvreur);

    // Hands the opening to one of the sound's threads, which opens the stream once `differe` has
    // passed or as soon as the opening is waited for; false when no thread can be had.
    bool Lancer(Fils_son& fils, std::chrono::milliseconds differe = std::chrono::milliseconds(0));
    // The open's result (0 or a positive error number) as soon as it is known. Past `limite`
    // the opening is given up with ETIMEDOUT, and its thread closes whatever it opens.
    Resultat_wave Attendre_ouverture(std::chrono::steady_clock::time_point limite);
    // The stream is open and configured.
    bool Prete();
    // The open failed.
    bool Refusee();
    Resultat_wave Preparer(Entete_wave& entete);
    // Copies the clip and hands it to the thread, which marks the header done once played.
    Resultat_wave Ecrire(Entete_wave& entete);
    // Stops the clip within one period and marks a written buffer done at once.
    void Reinitialiser();
    Resultat_wave Retirer(Entete_wave& entete);
    // Returns at once; the thread stops, closes the stream and ends by itself.
    void Fermer();
    // Instead of closing it: an opening whose clip is over keeps its stream and waits for
    // the next clip as a spare does, resting, so that typing creates no stream on the server
    // for each key. Only a stream that rests at no cost can. False, with nothing changed, for
    // a stream that cannot, while a clip is still written or playing, or when the stream is
    // not open: the opening is then closed.
    bool Rendre();

  private:
    enum class Etape { ouverture, ouverte, refusee, abandonnee };
    // Why a stream stopped waiting for clips.
    enum class Fin { fermee, repos, flux_perdu };
    // The longest a clip's thread waits for the clips written before it to start: a clip
    // resumed from rest starts at the server's next cycle, or its sink's wake, which the
    // server, resuming a stream on its main thread (not real-time), was seen to take over
    // 150 ms to reach on a busy machine.
    static constexpr std::chrono::milliseconds attente_tour{520};

    struct Clip_confie {
        std::uint64_t numero;
        std::vector<std::uint8_t> octets;
    };

    // Under the lock: the clip copied for the thread; `confie` once it is there to be taken.
    Resultat_wave Confier(Entete_wave& entete, bool& confie);
    bool Attendre_son_tour(std::chrono::milliseconds differe);
    void Travailler();
    bool Rouvrir(std::unique_ptr<Flux_clips>& flux);
    Fin Servir_clips(std::unique_ptr<Flux_clips>& flux);
    std::chrono::steady_clock::time_point Mettre_au_repos(Flux_clips* flux);
    void Permettre_retour(bool permis);
    bool Reclamee();
    bool Prendre_rendue();
    bool Attendre_reclamation();
    bool Annoncer_ouverture(int resultat);
    std::optional<Clip_confie> Attendre_clip(std::chrono::steady_clock::time_point repos);
    bool Arreter_d_attendre();
    void Jouer(std::unique_ptr<Flux_clips>& flux, const Clip_confie& clip);
    Ecriture Ecrire_clip(Flux_clips* flux, const Clip_confie& clip);
    void Finir_clip();
    void Lacher_clip_en_attente();
    bool Clip_ecrit() const { return clip_en_attente_ || en_lecture_; }

    const std::shared_ptr<Suivi_son> suivi_;
    const Ouvreur_flux ouvreur_;
    std::mutex mutex_;
    std::condition_variable signal_;
    Etape etape_ = Etape::ouverture;
    int resultat_ouverture_ = 0;
    Entete_wave* entete_ = nullptr; // the attached header, if any
    std::vector<std::uint8_t> clip_;
    std::uint64_t numero_clip_ = 0; // the clip's place in the order clips were written
    bool clip_en_attente_ = false;  // written, not yet taken by the thread
    bool en_lecture_ = false;       // taken by the thread, not yet played to its end
    bool fermee_ = false;
    bool reclamee_ = false;          // a clip waits for the open
    bool rendue_ = false;            // handed back, to rest again as a spare
    bool retour_permis_ = false;     // its stream rests paused at no cost
    std::atomic<bool> arret_{false}; // read by the thread between two periods
};

} // namespace okavire::systeme
