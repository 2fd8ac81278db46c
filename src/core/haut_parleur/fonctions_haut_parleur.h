#pragma once

#include <cstdint>

#include "core/plateforme/horloge.h"
#include "core/plateforme/tonalite.h"

namespace okavire {

// The alarm tone sounded before the error boxes, and a calibrated busy wait in ms.
class Fonctions_haut_parleur {
  public:
    // Detects the system family at once, so that a tone is right before any window exists.
    Fonctions_haut_parleur(Version_systeme& version, Service_bip& bip, Ports_es& ports,
                           Horloge& horloge);

    void Detecter_plateforme();
    // A tone of so many hertz for so many ms; returns once it has ended.
    void Tonalite(std::uint32_t frequence, std::int32_t duree);
    // Busy for n ms, at the rate the calibration measured.
    void Attendre(std::uint16_t n);
    static std::int64_t Tours_attente(std::uint16_t n, std::int32_t iterations_par_ms);
    void Calibrer_attente();

    std::uint8_t plateforme_nt = 0;
    std::uint8_t etat_port_61 = 0;
    std::int32_t iterations_par_ms = 0;

  private:
    std::uint8_t Lire_port(std::uint16_t port);
    void Ecrire_port(std::uint8_t valeur, std::uint16_t port);
    void Couper_haut_parleur();

    Version_systeme& version_;
    Service_bip& bip_;
    Ports_es& ports_;
    Horloge& horloge_;
    // A counter in memory, so that the calibration loops and the wait cost the same.
    volatile std::int64_t compteur_attente_ = 0;
};

} // namespace okavire
