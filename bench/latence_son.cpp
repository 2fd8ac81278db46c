// Measures what a key costs the window's thread on the real sound stack: the time spent in
// the wave device's open, prepare and write of one clip, over many clips, beside the goal of
// at most 1 ms inside the program; and from the write to the clip's first sample in a
// capture of the null sink's monitor. Run it under tests/outils/avec-pulse, from a Release
// build: tests/outils/avec-pulse build/<dir>/okavire_bench_son

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "linux/son/peripherique_wave_son.h"
#include "support/parec_moniteur.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;
using Horloge = std::chrono::steady_clock;
using okavire::Entete_wave;
using okavire::Format_wave;
using okavire::Poignee_wave;
using okavire::systeme::Peripherique_wave_son;

constexpr int nombre_clips = 200;
constexpr double but_fenetre_ms = 1.0;    // inside the program, from the key to the stream
constexpr std::size_t octets_clip = 1700; // a letter's length
constexpr std::uint8_t silence = 128;
constexpr double taux = 11025.0;
// Silence between two clips, so that each onset stands apart in the capture; a user typing
// fast leaves about as much between keys.
constexpr auto pause_entre_clips = 40ms;
// A run of silence at least this long comes before every onset.
constexpr std::size_t silence_avant_attaque = 200;
constexpr auto tic = 1ms;

// The processor time the calling thread has used: what the calls cost it, apart from the
// time it was kept waiting or was preempted on a loaded machine.
std::chrono::nanoseconds Temps_processeur_du_thread() {
    timespec temps{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &temps);
    return std::chrono::seconds(temps.tv_sec) + std::chrono::nanoseconds(temps.tv_nsec);
}

double Millisecondes(Horloge::duration duree) {
    return std::chrono::duration<double, std::milli>(duree).count();
}

// A clip that never holds the silent byte, so its first sample is its onset.
std::vector<std::uint8_t> Clip_sonore() {
    std::vector<std::uint8_t> clip(octets_clip);
    for (std::size_t i = 0; i < clip.size(); ++i) {
        clip[i] = static_cast<std::uint8_t>(silence + 20 + (i % 40));
    }
    return clip;
}

// parec on the monitor of the sink `nul`, with a small latency; every read notes the clock.
class Capture {
  public:
    Capture() {
        const int entree = okavire::support::Lancer_parec_moniteur(2, pid_);
        if (entree >= 0) {
            lecteur_ = std::thread([this, entree] { Lire(entree); });
        }
    }
    ~Capture() { Arreter(); }
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    bool Attendre_debut() const {
        const auto limite = Horloge::now() + 10s;
        while (Horloge::now() < limite) {
            if (const std::lock_guard verrou(mutex_); !octets_.empty()) {
                return true;
            }
            std::this_thread::sleep_for(tic);
        }
        return false;
    }
    void Arreter() {
        okavire::support::Arreter_parec(pid_);
        if (lecteur_.joinable()) {
            lecteur_.join();
        }
    }
    const std::vector<std::uint8_t>& Octets() const { return octets_; }
    // When the sample of this rank came in. The null sink renders blocks ahead of its
    // clock, so dating a sample backwards from the chunks can put it before it was written;
    // the chunk's arrival is what a listener's side can observe, with a small capture
    // latency.
    Horloge::time_point Arrivee_de(std::size_t rang) const;

  private:
    struct Arrivee {
        Horloge::time_point instant;
        std::size_t total;
    };
    void Lire(int entree);

    pid_t pid_ = -1;
    std::thread lecteur_;
    mutable std::mutex mutex_;
    std::vector<std::uint8_t> octets_;
    std::vector<Arrivee> arrivees_;
};

void Capture::Lire(int entree) {
    char morceau[4096];
    ssize_t lus = 0;
    okavire::support::Niveaux_8_bits conversion;
    std::string niveaux;
    while ((lus = read(entree, morceau, sizeof morceau)) > 0) {
        const auto instant = Horloge::now();
        niveaux.clear();
        conversion.Ajouter(morceau, static_cast<std::size_t>(lus), niveaux);
        const std::lock_guard verrou(mutex_);
        octets_.insert(octets_.end(), niveaux.begin(), niveaux.end());
        arrivees_.push_back({instant, octets_.size()});
    }
    close(entree);
}

Horloge::time_point Capture::Arrivee_de(std::size_t rang) const {
    const auto arrivee = std::ranges::find_if(
        arrivees_, [rang](const Arrivee& arrivee) { return arrivee.total > rang; });
    return arrivee == arrivees_.end() ? Horloge::time_point::max() : arrivee->instant;
}

// Where each clip begins: a sound after a long enough silence.
std::vector<std::size_t> Attaques(const std::vector<std::uint8_t>& octets) {
    std::vector<std::size_t> attaques;
    std::size_t silencieux = 0;
    for (std::size_t rang = 0; rang < octets.size(); ++rang) {
        if (octets[rang] == silence) {
            ++silencieux;
            continue;
        }
        if (silencieux >= silence_avant_attaque) {
            attaques.push_back(rang);
        }
        silencieux = 0;
    }
    return attaques;
}

struct Mesures {
    std::vector<double> fenetre_ms;              // open + prepare + write on the caller's thread
    std::vector<double> ouverture_ms;            // the open alone
    std::vector<double> processeur_ms;           // the caller's processor time in them
    std::vector<double> liberation_ms;           // reset + unprepare + close
    std::vector<Horloge::time_point> ouvertures; // of the clips written
    std::vector<Horloge::time_point> ecritures;
    std::vector<okavire::Resultat_wave> refus;
};

// One clip as the editor plays it: started, polled at each tick until done, released.
void Jouer_un_clip(Peripherique_wave_son& wave, const std::vector<std::uint8_t>& clip,
                   Mesures& mesures) {
    Entete_wave entete;
    entete.donnees = clip.data();
    entete.longueur = static_cast<std::uint32_t>(clip.size());
    Poignee_wave poignee = 0;
    const auto processeur = Temps_processeur_du_thread();
    const auto debut = Horloge::now();
    if (const auto resultat = wave.Ouvrir(poignee, 0, Format_wave{}); resultat != 0) {
        mesures.refus.push_back(resultat);
        return;
    }
    const auto ouvert = Horloge::now();
    auto resultat = wave.Preparer_entete(poignee, entete);
    if (resultat == 0) {
        resultat = wave.Ecrire(poignee, entete);
    }
    const auto fin = Horloge::now();
    const auto processeur_utilise = Temps_processeur_du_thread() - processeur;
    if (resultat == 0) {
        mesures.processeur_ms.push_back(Millisecondes(processeur_utilise));
        mesures.fenetre_ms.push_back(Millisecondes(fin - debut));
        mesures.ouverture_ms.push_back(Millisecondes(ouvert - debut));
        mesures.ouvertures.push_back(debut);
        mesures.ecritures.push_back(fin);
    } else {
        mesures.refus.push_back(resultat);
    }
    const auto limite = fin + 10s;
    while ((entete.drapeaux.load() & Entete_wave::fait) == 0 && Horloge::now() < limite) {
        std::this_thread::sleep_for(tic);
    }
    const auto debut_liberation = Horloge::now();
    wave.Reinitialiser(poignee);
    wave.Retirer_entete(poignee, entete);
    wave.Fermer(poignee);
    mesures.liberation_ms.push_back(Millisecondes(Horloge::now() - debut_liberation));
}

double Rang(std::vector<double> valeurs, double fraction) {
    if (valeurs.empty()) {
        return 0;
    }
    std::sort(valeurs.begin(), valeurs.end());
    const auto rang = static_cast<std::size_t>(fraction * static_cast<double>(valeurs.size() - 1));
    return valeurs[rang];
}

void Imprimer(const char* quoi, const std::vector<double>& valeurs, const char* but) {
    std::printf("%-44s median %7.3f ms  p90 %7.3f ms  max %7.3f ms  (n=%zu)%s\n", quoi,
                Rang(valeurs, 0.5), Rang(valeurs, 0.9), Rang(valeurs, 1.0), valeurs.size(), but);
}

// Each instant is matched with the first onset that came in after it.
std::vector<double> Delais_au_premier_echantillon(const Capture& capture,
                                                  const std::vector<Horloge::time_point>& depuis) {
    std::vector<Horloge::time_point> arrivees;
    for (const std::size_t attaque : Attaques(capture.Octets())) {
        arrivees.push_back(capture.Arrivee_de(attaque));
    }
    std::vector<double> delais;
    auto suivante = arrivees.begin();
    for (const auto instant : depuis) {
        suivante = std::find_if(suivante, arrivees.end(),
                                [instant](auto arrivee) { return arrivee >= instant; });
        if (suivante == arrivees.end()) {
            break;
        }
        delais.push_back(Millisecondes(*suivante++ - instant));
    }
    return delais;
}

} // namespace

int main() {
    Peripherique_wave_son wave;
    Capture capture;
    if (!capture.Attendre_debut()) {
        std::printf("no capture of nul.monitor: run under tests/outils/avec-pulse\n");
        return 1;
    }
    const std::vector<std::uint8_t> clip = Clip_sonore();
    Mesures echauffement;
    Jouer_un_clip(wave, clip, echauffement); // ALSA loads its configuration once per process
    std::this_thread::sleep_for(pause_entre_clips);
    Mesures mesures;
    for (int i = 0; i < nombre_clips; ++i) {
        Jouer_un_clip(wave, clip, mesures);
        std::this_thread::sleep_for(pause_entre_clips);
    }
    std::this_thread::sleep_for(200ms); // the last clip reaches the capture
    capture.Arreter();

    std::printf("Wave device on the caller's thread, %d clips of %zu samples:\n", nombre_clips,
                octets_clip);
    const bool atteint = Rang(mesures.fenetre_ms, 0.5) <= but_fenetre_ms;
    Imprimer("open + prepare + write", mesures.fenetre_ms,
             atteint ? "  goal <= 1 ms: met" : "  goal <= 1 ms: MISSED");
    Imprimer("  of which the open", mesures.ouverture_ms, "");
    Imprimer("  processor time of the caller in them", mesures.processeur_ms, "");
    Imprimer("reset + unprepare + close", mesures.liberation_ms, "");
    Imprimer("open to first sample in the capture",
             Delais_au_premier_echantillon(capture, mesures.ouvertures), "");
    Imprimer("write to first sample in the capture",
             Delais_au_premier_echantillon(capture, mesures.ecritures), "");
    std::printf("refused: %zu", mesures.refus.size());
    for (const auto resultat : mesures.refus) {
        std::printf(" %u", resultat);
    }
    std::printf("\n");
    return mesures.refus.empty() ? 0 : 1;
}
