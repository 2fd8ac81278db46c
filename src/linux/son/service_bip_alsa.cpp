#include "linux/son/service_bip_alsa.h"

#include <cmath>
#include <numbers>
#include <thread>
#include <vector>

#include "linux/son/pcm_alsa.h"
#include "linux/son/tache_bornee.h"

namespace okavire::systeme {
namespace {

constexpr double silence = 128.0;
// Half of full scale, as the voice's peaks: loud, and clear of clipping when mixed.
constexpr double amplitude = 63.0;

std::vector<std::uint8_t> Sinus(std::uint32_t frequence, std::uint32_t duree_ms) {
    const std::size_t nombre = static_cast<std::size_t>(duree_ms) * frequence_clips / 1000;
    const double pas = 2.0 * std::numbers::pi * frequence / frequence_clips;
    std::vector<std::uint8_t> echantillons(nombre);
    for (std::size_t i = 0; i < nombre; ++i) {
        const double valeur = silence + amplitude * std::sin(pas * static_cast<double>(i));
        echantillons[i] = static_cast<std::uint8_t>(std::lround(valeur));
    }
    return echantillons;
}

// The PCM is opened at normal priority: opening holds the processor for long (the sound
// libraries read their configuration and load their modules), which in real time would keep a
// core from the sound server's own threads. Only the tone is written in real time.
int Jouer_en_entier(const std::vector<std::uint8_t>& echantillons, Temps_reel& temps_reel) {
    Pcm pcm;
    if (const int resultat = Ouvrir_pcm_clips(pcm); resultat != 0) {
        return resultat;
    }
    temps_reel.Passer_en_temps_reel();
    const int resultat = Ecrire_tout(pcm.get(), echantillons);
    if (resultat == 0) {
        snd_pcm_drain(pcm.get());
    }
    return resultat;
}

} // namespace

Service_bip_alsa::Service_bip_alsa() {
    Taire_alsa();
}

void Service_bip_alsa::Bip(std::uint32_t frequence, std::uint32_t duree_ms) {
    const auto fin = std::chrono::steady_clock::now() + std::chrono::milliseconds(duree_ms);
    Executer_avant(
        [echantillons = Sinus(frequence, duree_ms), temps_reel = temps_reel_] {
            return Jouer_en_entier(echantillons, *temps_reel);
        },
        fin + marge_fin);
    std::this_thread::sleep_until(fin);
}

} // namespace okavire::systeme
