#pragma once

#include "core/plateforme/tonalite.h"

namespace okavire::systeme {

// Linux is of the family that has a tone service: the tone goes through the sound card
// and the PC's speaker ports are never touched.
class Version_linux : public Version_systeme {
  public:
    static constexpr std::uint32_t famille_avec_service_bip = 2;
    std::uint32_t Identifiant_plateforme() override { return famille_avec_service_bip; }
};

// The speaker ports are out of a user program's reach on Linux. The editor never calls
// them on this family; were it to, a read gives 0 and a write does nothing.
class Ports_inaccessibles : public Ports_es {
  public:
    std::uint16_t Lire(std::uint16_t) override { return 0; }
    void Ecrire(std::uint8_t, std::uint16_t) override {}
};

} // namespace okavire::systeme
