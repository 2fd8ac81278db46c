#pragma once

#include <cstdint>

namespace okavire {

// The system's millisecond tick count: 32 bits, wrapping modulo 2^32.
class Horloge {
  public:
    virtual ~Horloge() = default;
    virtual std::uint32_t Nombre_ticks() = 0;
};

} // namespace okavire
