#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/haut_parleur/fonctions_haut_parleur.h"
#include "core/plateforme/boite_message.h"
#include "core/son/fonctions_wave.h"

namespace okavire {

// Plays the clips on output device 0, one opening of the device per clip, and releases
// each opening once its clip is over, found by polling from the timer. `son_termine`
// (true while no clip plays) follows the newest clip only; earlier openings are tracked until their
// own end, so that nothing is cut short and nothing leaks however fast clips are started.
//
// Every call may show a modal box, during which the timer keeps ticking and may call back
// in: an opening that a call is busy with is left alone by the others.
class Pilote_son {
  public:
    Pilote_son(Fonctions_wave& wave, Fonctions_haut_parleur& haut_parleur, Boite_message& boite);
    // Stops and closes what still plays, so that the device lets go of the clips' memory.
    ~Pilote_son();
    Pilote_son(const Pilote_son&) = delete;
    Pilote_son& operator=(const Pilote_son&) = delete;

    // Starts the clip (raw samples) and returns at once, without waiting for it or stopping
    // an earlier one; `son_termine` becomes false. A clip that cannot be set up is not played,
    // and the state stays as it was.
    void Jouer_son(const std::string& clip);
    // While `son_termine` is false: releases the newest clip once the device has played it,
    // and sets `son_termine`.
    void Verifier_fin_son();
    bool Son_termine() const { return son_termine_; }
    // At every tick, first: releases the earlier openings whose clip is over.
    void Ramasser_ouvertures();
    // At start-up: true when the wave devices can play the clips, else false after a tone
    // and a box telling why.
    bool Verifier_carte_son();
    std::size_t Ouvertures_en_cours() const { return ouvertures_.size(); }
    // True while a start or a release of a clip has not returned, perhaps because it shows
    // a box: what follows a clip must wait until that call is over.
    bool Appel_en_cours() const { return appels_en_cours_ > 0; }

  private:
    // Counts a start or a release for as long as it runs; they nest when a tick falls
    // inside the box of another.
    class Appel {
      public:
        explicit Appel(int& appels) : appels_(appels) { ++appels_; }
        ~Appel() { --appels_; }
        Appel(const Appel&) = delete;
        Appel& operator=(const Appel&) = delete;

      private:
        int& appels_;
    };

    // One clip, from its set-up to its release: the device opening and the memory that the
    // device reads and flags until the header has been removed.
    struct Ouverture {
        Poignee_wave sortie_son = 0;
        Format_wave format_sortie;
        std::unique_ptr<Entete_wave> entete_sortie;
        std::unique_ptr<std::uint8_t[]> tampon_sortie;
        std::uint32_t taille_tampon = 0;
        bool ecrite = false;      // prepared and queued: the device will mark it done
        bool occupee = false;     // a call is busy with it, perhaps behind a box
        std::uint64_t numero = 0; // order in which the clips were started, from 1
    };

    bool Preparer_sortie(Ouverture& ouverture);
    bool Allouer_tampon(Ouverture& ouverture);
    void Lancer_lecture(Ouverture& ouverture, const std::string& clip);
    Ouverture& Suivre(std::unique_ptr<Ouverture> ouverture);
    void Devenir_courante(Ouverture& ouverture);

    static bool Est_vide(const Ouverture& ouverture);
    static bool Est_finie(const Ouverture& ouverture);
    bool Est_liberable(const Ouverture& ouverture) const;
    Ouverture* Prochaine_a_liberer();
    void Liberer(Ouverture& ouverture);
    void Liberer_sortie(Ouverture& ouverture);
    void Oublier(const Ouverture& ouverture);

    bool Refuser_carte(const char* message);

    Fonctions_wave& wave_;
    Fonctions_haut_parleur& haut_parleur_;
    Boite_message& boite_;
    std::vector<std::unique_ptr<Ouverture>> ouvertures_;
    Ouverture* courante_ = nullptr; // the newest clip, the one `son_termine` follows
    std::uint64_t clips_lances_ = 0;
    // The newest clip known to be over: played to its end, empty, or never to be heard.
    std::uint64_t dernier_fini_ = 0;
    int appels_en_cours_ = 0;
    bool son_termine_ = true;
};

} // namespace okavire
