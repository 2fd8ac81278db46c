#pragma once

#include <chrono>
#include <cstdint>

#include "core/plateforme/tonalite.h"
#include "linux/son/peripherique_wave_son.h"

namespace okavire::systeme {

// The tone through the sound card: a sine in the clips' format, played as a clip of its own
// through the wave device's stream, mixed with what plays. The call lasts the tone's duration
// in every case: where no output opens it is silent, and it waits for the tone to be heard at
// most `marge_fin` past that duration.
class Service_bip_son : public Service_bip {
  public:
    static constexpr std::chrono::milliseconds marge_fin{250};

    explicit Service_bip_son(Peripherique_wave_son& wave) : wave_(wave) {}
    void Bip(std::uint32_t frequence, std::uint32_t duree_ms) override;

  private:
    Peripherique_wave_son& wave_;
};

} // namespace okavire::systeme
