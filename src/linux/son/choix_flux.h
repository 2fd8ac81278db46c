#pragma once

#include "linux/son/flux_son.h"

namespace okavire::systeme {

// Opens the stream on the desktop's sound server, through whichever way answers.
int Ouvrir_flux_son(const Contexte_flux& contexte, std::unique_ptr<Flux_son>& flux);

} // namespace okavire::systeme
