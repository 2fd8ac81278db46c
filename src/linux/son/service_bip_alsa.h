#pragma once

#include <chrono>
#include <cstdint>
#include <memory>

#include "core/plateforme/tonalite.h"
#include "linux/son/temps_reel.h"

namespace okavire::systeme {

// The tone through the sound card: a sine in the clips' format, written whole to a PCM of
// its own and drained, by a thread that asks for real-time scheduling as the stream's does,
// so that busy programs beside the editor do not break it. The call lasts the tone's
// duration in every case: where no output opens it is silent, and a sound server that does not
// answer holds it at most `marge_fin` past that duration.
class Service_bip_alsa : public Service_bip {
  public:
    static constexpr std::chrono::milliseconds marge_fin{250};

    Service_bip_alsa();
    void Bip(std::uint32_t frequence, std::uint32_t duree_ms) override;

  private:
    // Shared with the tone's thread, which may outlive the call.
    std::shared_ptr<Temps_reel> temps_reel_ = std::make_shared<Temps_reel>();
};

} // namespace okavire::systeme
