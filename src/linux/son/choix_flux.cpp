#include "linux/son/choix_flux.h"

#include "linux/son/flux_alsa.h"

namespace okavire::systeme {

int Ouvrir_flux_clips(std::unique_ptr<Flux_clips>& flux) {
    return Flux_alsa::Ouvrir(flux);
}

} // namespace okavire::systeme
