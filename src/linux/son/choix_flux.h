#pragma once

#include "linux/son/flux_son.h"

namespace okavire::systeme {

// The stream through PipeWire's own client library: 0 with an open stream when a PipeWire server
// answers and has a sink to play on; ENODEV when it has none (a desktop whose PipeWire only
// shares screens); ECONNREFUSED or ENOENT when no server listens; ETIMEDOUT when one listens but
// does not answer.
int Ouvrir_flux_pipewire(const Contexte_flux& contexte, std::unique_ptr<Flux_son>& flux);
// The stream through PulseAudio's own client library: 0 when a PulseAudio server answers;
// ECONNREFUSED when none listens; ETIMEDOUT when one listens but does not answer.
int Ouvrir_flux_pulse(const Contexte_flux& contexte, std::unique_ptr<Flux_son>& flux);
// The stream through ALSA's `default` PCM, which reaches whatever sound server the desktop runs:
// the path that works everywhere.
int Ouvrir_flux_alsa(const Contexte_flux& contexte, std::unique_ptr<Flux_son>& flux);

// The stream on the desktop's sound server, through whichever way answers.
int Ouvrir_flux_son(const Contexte_flux& contexte, std::unique_ptr<Flux_son>& flux);

} // namespace okavire::systeme
