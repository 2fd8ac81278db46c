#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <memory>

#include "linux/son/fils_son.h"
#include "linux/son/ouverture_son.h"
#include "linux/son/suivi_son.h"

namespace okavire::systeme {

// Openings launched ahead of their clips: each opens and configures its stream on one of the
// sound's threads while no key waits, so that a clip's opening is only handed over. Used from the
// window's thread alone. Every spare is a stream of the sound server, counted in its limit.
class Reserve_ouvertures {
  public:
    static constexpr std::size_t taille_reserve = 2;
    // Openings handed back after their clip are kept up to this many: at a steady pace one
    // spare comes back for each key, and no stream is created for it.
    static constexpr std::size_t taille_max = taille_reserve + 2;
    // A spare opens a little after it is asked for, so that the key that took the last one
    // is handled, and its clip started, before the spare's open competes for the processor.
    static constexpr std::chrono::milliseconds delai_avant_ouverture{5};

    Reserve_ouvertures(std::shared_ptr<Suivi_son> suivi, std::shared_ptr<Fils_son> fils,
                       Ouvreur_flux ouvreur);
    ~Reserve_ouvertures();
    Reserve_ouvertures(const Reserve_ouvertures&) = delete;
    Reserve_ouvertures& operator=(const Reserve_ouvertures&) = delete;

    // A spare already open if there is one, else the oldest still opening; null when none
    // is left. A spare whose open failed is closed: its refusal may be out of date. Nothing
    // here asks the sound server: each spare checks its own stream.
    std::shared_ptr<Ouverture_son> Prendre();
    // Launches spares until the reserve is full.
    void Completer();
    // Keeps an opening whose clip is over as a spare, if it can rest as one and there is
    // room; false otherwise, and the caller closes it.
    bool Garder(std::shared_ptr<Ouverture_son> ouverture);
    // Closes every spare (their threads close the streams).
    void Vider();
    std::size_t Pretes() const;

  private:
    const std::shared_ptr<Suivi_son> suivi_;
    const std::shared_ptr<Fils_son> fils_;
    const Ouvreur_flux ouvreur_;
    std::deque<std::shared_ptr<Ouverture_son>> ouvertures_;
};

} // namespace okavire::systeme
