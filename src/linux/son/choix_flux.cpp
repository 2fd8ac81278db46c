#include "linux/son/choix_flux.h"

#include <cerrno>

namespace okavire::systeme {

// The sound server's own client: PipeWire's where a PipeWire server listens and has a sink,
// else PulseAudio's where a PulseAudio server listens (PipeWire may only share screens beside
// it); ALSA where neither does. A server that listens without answering is the desktop's sound
// server frozen: its refusal is the answer.
int Ouvrir_flux_son(const Contexte_flux& contexte, std::unique_ptr<Flux_son>& flux) {
    for (const auto client : {Ouvrir_flux_pipewire, Ouvrir_flux_pulse}) {
        const int resultat = client(contexte, flux);
        if (resultat == ETIMEDOUT || resultat == 0) {
            return resultat;
        }
    }
    return Ouvrir_flux_alsa(contexte, flux);
}

} // namespace okavire::systeme
