#include "linux/son/choix_flux.h"

#include <cerrno>

#include "linux/son/flux_alsa.h"
#include "linux/son/flux_pipewire.h"

namespace okavire::systeme {

// PipeWire's own client where a PipeWire server listens and has a sink; ALSA where none
// listens, or where PipeWire only shares screens beside another sound server. A PipeWire that
// listens without answering is the desktop's sound server frozen: its refusal is the answer.
int Ouvrir_flux_clips(std::unique_ptr<Flux_clips>& flux) {
    const int pipewire = Flux_pipewire::Ouvrir(flux);
    if (pipewire == ETIMEDOUT || pipewire == 0) {
        return pipewire;
    }
    return Flux_alsa::Ouvrir(flux);
}

} // namespace okavire::systeme
