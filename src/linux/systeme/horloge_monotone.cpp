/*
 * Keeps the low 32 bits of the steady clock's milliseconds, so the count returns to 0 about every
 * 49.7 days.
 */
#include "linux/systeme/horloge_monotone.h"

#include <chrono>

namespace okavire::systeme {

std::uint32_t Horloge_monotone::Nombre_ticks() {
    const auto depuis_demarrage = std::chrono::steady_clock::now().time_since_epoch();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(depuis_demarrage);
    return static_cast<std::uint32_t>(ms.count());
}

} // namespace okavire::systeme
