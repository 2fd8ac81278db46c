#pragma once

#include "linux/son/flux_clips.h"

namespace okavire::systeme {

// Opens a clips' stream on the desktop's sound server, through whichever way answers.
int Ouvrir_flux_clips(std::unique_ptr<Flux_clips>& flux);

} // namespace okavire::systeme
