#pragma once

#include <cstdint>

namespace okavire {

// The system family, as the tone needs to know it.
class Version_systeme {
  public:
    virtual ~Version_systeme() = default;
    // The platform identifier; 2 names the family that has a tone service.
    virtual std::uint32_t Identifiant_plateforme() = 0;
};

// The system's tone service: a sine of the given frequency, returning once it has ended.
class Service_bip {
  public:
    virtual ~Service_bip() = default;
    virtual void Bip(std::uint32_t frequence, std::uint32_t duree_ms) = 0;
};

// The PC's I/O ports of the interval timer and speaker gate.
class Ports_es {
  public:
    virtual ~Ports_es() = default;
    // A 16-bit read at the port.
    virtual std::uint16_t Lire(std::uint16_t port) = 0;
    // An 8-bit write at the port.
    virtual void Ecrire(std::uint8_t valeur, std::uint16_t port) = 0;
};

} // namespace okavire
