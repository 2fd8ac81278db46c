#include "linux/son/choix_flux.h"

#include <cerrno>

#include "linux/son/flux_alsa.h"
#include "linux/son/flux_pipewire.h"
#include "linux/son/flux_pulse.h"

namespace okavire::systeme {

// The sound server's own client: PipeWire's where a PipeWire server listens and has a sink,
// else PulseAudio's where a PulseAudio server listens (PipeWire may only share screens beside
// it); ALSA where neither does. A server that listens without answering is the desktop's sound
// server frozen: its refusal is the answer.
int Ouvrir_flux_son(const Contexte_flux& contexte, std::unique_ptr<Flux_son>& flux) {
    for (const Ouvreur_flux& client :
         {Ouvreur_flux(Flux_pipewire::Ouvrir), Ouvreur_flux(Flux_pulse::Ouvrir)}) {
        const int resultat = client(contexte, flux);
        if (resultat == ETIMEDOUT || resultat == 0) {
            return resultat;
        }
    }
    return Flux_alsa::Ouvrir(contexte, flux);
}

} // namespace okavire::systeme
