#include "core/haut_parleur/fonctions_haut_parleur.h"

#include <algorithm>
#include <limits>

namespace okavire {
namespace {

constexpr std::uint32_t plateforme_famille_nt = 2;
constexpr std::uint16_t port_compteur_2 = 0x42;
constexpr std::uint16_t port_commande_minuterie = 0x43;
constexpr std::uint16_t port_haut_parleur = 0x61;
constexpr std::uint8_t commande_onde_carree_compteur_2 = 0xB6;
constexpr std::uint32_t horloge_minuterie_hz = 1193180;
constexpr std::uint32_t duree_comptage_ms = 280;
constexpr int increments_par_bloc = 200;

} // namespace

Fonctions_haut_parleur::Fonctions_haut_parleur(Version_systeme& version, Service_bip& bip,
                                               Ports_es& ports, Horloge& horloge)
    : version_(version), bip_(bip), ports_(ports), horloge_(horloge) {
    Detecter_plateforme();
}

void Fonctions_haut_parleur::Detecter_plateforme() {
    plateforme_nt = version_.Identifiant_plateforme() == plateforme_famille_nt ? 1 : 0;
}

void Fonctions_haut_parleur::Tonalite(std::uint32_t frequence, std::int32_t duree) {
    if (plateforme_nt == 1) {
        bip_.Bip(frequence, static_cast<std::uint32_t>(duree));
        return;
    }
    // The command comes first: it selects counter 2 and announces a divisor sent low byte, then
    // high byte. For 1000 Hz the divisor is 1193180 / 1000 = 1193, or 0x04A9, sent as 0xA9 then
    // 0x04.
    Ecrire_port(commande_onde_carree_compteur_2, port_commande_minuterie);
    const std::uint32_t diviseur = horloge_minuterie_hz / frequence;
    Ecrire_port(static_cast<std::uint8_t>(diviseur & 0xFF), port_compteur_2);
    Ecrire_port(static_cast<std::uint8_t>((diviseur >> 8) & 0xFF), port_compteur_2);
    etat_port_61 = Lire_port(port_haut_parleur);
    // Bit 0 gates the counter and bit 1 lets its output reach the speaker. etat_port_61 keeps the
    // value read before both were set, so cutting the sound also puts bit 0 back: 0x30 read gives
    // 0x33, then 0x30 again.
    Ecrire_port(static_cast<std::uint8_t>(etat_port_61 | 0x03), port_haut_parleur);
    Attendre(static_cast<std::uint16_t>(duree & 0xFFFF));
    Couper_haut_parleur();
}

void Fonctions_haut_parleur::Couper_haut_parleur() {
    if (plateforme_nt == 1) {
        return;
    }
    etat_port_61 = static_cast<std::uint8_t>(etat_port_61 & ~0x02);
    Ecrire_port(etat_port_61, port_haut_parleur);
}

std::uint8_t Fonctions_haut_parleur::Lire_port(std::uint16_t port) {
    return static_cast<std::uint8_t>(ports_.Lire(port) & 0xFF);
}

void Fonctions_haut_parleur::Ecrire_port(std::uint8_t valeur, std::uint16_t port) {
    ports_.Ecrire(valeur, port);
}

// In 64 bits: a fast machine turns the loop more than 2^31 times in half a second, and a
// product taken in 32 bits would wrap negative and end the pause at once.
std::int64_t Fonctions_haut_parleur::Tours_attente(std::uint16_t n,
                                                   std::int32_t iterations_par_ms) {
    return static_cast<std::int64_t>(n) * iterations_par_ms;
}

void Fonctions_haut_parleur::Attendre(std::uint16_t n) {
    compteur_attente_ = 0;
    const std::int64_t cible = Tours_attente(n, iterations_par_ms);
    do {
        compteur_attente_ = compteur_attente_ + 1;
    } while (compteur_attente_ <= cible);
}

void Fonctions_haut_parleur::Calibrer_attente() {
    compteur_attente_ = 0;
    std::uint32_t t0 = horloge_.Nombre_ticks();
    for (const std::uint32_t debut = t0; t0 == debut;) {
        t0 = horloge_.Nombre_ticks();
    }
    // Counting: blocks of single increments until 280 ms have passed.
    do {
        for (int k = 0; k < increments_par_bloc; ++k) {
            compteur_attente_ = compteur_attente_ + 1;
        }
    } while (horloge_.Nombre_ticks() - t0 < duree_comptage_ms);
    const std::int64_t compte = compteur_attente_;
    compteur_attente_ = 0;
    std::uint32_t t1 = horloge_.Nombre_ticks();
    for (const std::uint32_t debut = t1; t1 == debut;) {
        t1 = horloge_.Nombre_ticks();
    }
    // Timing: the wait's own loop with that count as its target.
    do {
        compteur_attente_ = compteur_attente_ + 1;
    } while (compteur_attente_ <= compte);
    // A loop shorter than one tick still counts as one millisecond, rather than dividing
    // by zero.
    std::uint32_t ecoule = horloge_.Nombre_ticks() - t1;
    if (ecoule == 0) {
        ecoule = 1;
    }
    std::int64_t par_ms = compteur_attente_ / ecoule;
    par_ms = par_ms + par_ms / 30;
    iterations_par_ms = static_cast<std::int32_t>(
        std::min<std::int64_t>(par_ms, std::numeric_limits<std::int32_t>::max()));
}

} // namespace okavire
