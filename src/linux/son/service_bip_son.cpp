/*
 * Synthesises a sine as unsigned 8-bit samples and plays it as one clip on the wave device,
 * polling the header's done flag until it is set or a deadline passes. Samples and header are
 * locals of the call, so the clip is withdrawn before it returns.
 */
#include "linux/son/service_bip_son.h"

#include <cmath>
#include <numbers>
#include <thread>
#include <vector>

namespace okavire::systeme {
namespace {

constexpr double silence = 128.0;
// Half of full scale, as the voice's peaks: loud, and clear of clipping when mixed.
constexpr double amplitude = 63.0;

std::vector<std::uint8_t> Sinus(std::uint32_t frequence, std::uint32_t duree_ms) {
    // A tone longer than `octets_max` is cut short, though Bip still lasts `duree_ms`.
    const std::size_t nombre = std::min<std::size_t>(
        static_cast<std::size_t>(duree_ms) * frequence_clips / 1000, Melangeur::octets_max);
    const double pas = 2.0 * std::numbers::pi * frequence / frequence_clips;
    std::vector<std::uint8_t> echantillons(nombre);
    for (std::size_t i = 0; i < nombre; ++i) {
        // Values stay within 65 to 191, so the rounded result fits a byte.
        const double valeur = silence + amplitude * std::sin(pas * static_cast<double>(i));
        echantillons[i] = static_cast<std::uint8_t>(std::lround(valeur));
    }
    return echantillons;
}

} // namespace

void Service_bip_son::Bip(std::uint32_t frequence, std::uint32_t duree_ms) {
    const auto fin = std::chrono::steady_clock::now() + std::chrono::milliseconds(duree_ms);
    const std::vector<std::uint8_t> sinus = Sinus(frequence, duree_ms);
    Entete_wave entete;
    entete.donnees = sinus.data();
    entete.longueur = static_cast<std::uint32_t>(sinus.size());
    Poignee_wave poignee = 0;
    if (wave_.Ouvrir(poignee, 0, Format_wave{}) == 0) {
        if (wave_.Preparer_entete(poignee, entete) == 0 && wave_.Ecrire(poignee, entete) == 0) {
            while ((entete.drapeaux.load() & Entete_wave::fait) == 0 &&
                   std::chrono::steady_clock::now() < fin + marge_fin) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        // Also reached after a timeout or a failed write, while `entete` and `sinus` are still
        // alive.
        wave_.Reinitialiser(poignee);
        wave_.Retirer_entete(poignee, entete);
        wave_.Fermer(poignee);
    }
    // When the open fails, this wait alone gives the call its duration; past `fin` it returns at
    // once.
    std::this_thread::sleep_until(fin);
}

} // namespace okavire::systeme
