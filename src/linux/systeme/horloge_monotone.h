#pragma once

#include "core/plateforme/horloge.h"

namespace okavire::systeme {

// The system's monotonic clock in milliseconds, kept to 32 bits so that it wraps as the
// editor expects of a tick count.
class Horloge_monotone : public Horloge {
  public:
    std::uint32_t Nombre_ticks() override;
};

} // namespace okavire::systeme
