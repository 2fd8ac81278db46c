// Tools of the sound tests: a capture of what the private sound server plays, the control
// of that server, and counts of the process's threads and descriptors.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/plateforme/peripherique_wave.h"
#include "support/parec_moniteur.h"

extern char** environ;

namespace okavire::systeme::essai {

using namespace std::chrono_literals;
using Horloge = std::chrono::steady_clock;

// Polls the condition until it holds or the generous bound has passed.
template <typename Condition> bool Attendre_que(Condition condition, Horloge::duration borne) {
    const auto limite = Horloge::now() + borne;
    while (!condition()) {
        if (Horloge::now() > limite) {
            return false;
        }
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// Where a sound server runs (avec-pulse and avec-pipewire set OKAVIRE_PILE_SON), the device
// speaks to it with the server's own client library, whose streams rest at no cost.
inline bool Client_natif() {
    const char* pile = std::getenv("OKAVIRE_PILE_SON");
    return pile != nullptr && *pile != '\0';
}

// PipeWire, whichever route ALSA takes to it, sets no limit on the streams of a client.
inline bool Serveur_pipewire() {
    const char* pile = std::getenv("OKAVIRE_PILE_SON");
    return pile != nullptr && std::string(pile).starts_with("pipewire");
}

inline bool Fait(const Entete_wave& entete) {
    return (entete.drapeaux.load() & Entete_wave::fait) != 0;
}

inline std::size_t Nombre_entrees_dossier(const char* dossier) {
    const std::filesystem::directory_iterator debut(dossier);
    return static_cast<std::size_t>(std::distance(debut, std::filesystem::directory_iterator{}));
}

inline std::size_t Nombre_threads() {
    return Nombre_entrees_dossier("/proc/self/task");
}

inline std::size_t Nombre_descripteurs() {
    return Nombre_entrees_dossier("/proc/self/fd");
}

// Everything the null sink `nul` plays, as raw U8 mono 11025 Hz bytes, read from its monitor
// from the construction on.
class Capture_moniteur {
  public:
    Capture_moniteur() {
        // Other tests may have turned the sink down: the bytes come back unchanged at 100 %.
        const int entree = support::Lancer_parec_moniteur(10, pid_);
        EXPECT_GE(entree, 0);
        if (entree < 0) {
            return;
        }
        lecteur_ = std::thread([this, entree] { Lire(entree); });
        // The capture has begun once the monitor's silence comes in.
        Attendre_que([this] { return Taille() > 0; }, 10s);
    }
    ~Capture_moniteur() {
        support::Arreter_parec(pid_);
        if (lecteur_.joinable()) {
            lecteur_.join();
        }
    }
    Capture_moniteur(const Capture_moniteur&) = delete;
    Capture_moniteur& operator=(const Capture_moniteur&) = delete;

    std::string Octets() const {
        const std::lock_guard verrou(mutex_);
        return octets_;
    }
    std::size_t Taille() const {
        const std::lock_guard verrou(mutex_);
        return octets_.size();
    }
    // Waits until so many more bytes have come in: that much more time has been captured.
    bool Prolonger(std::size_t octets) {
        const std::size_t visee = Taille() + octets;
        return Attendre_que([&] { return Taille() >= visee; }, 10s);
    }

  private:
    void Lire(int entree) {
        char morceau[4096];
        ssize_t lus = 0;
        support::Niveaux_8_bits conversion;
        while ((lus = read(entree, morceau, sizeof morceau)) > 0) {
            const std::lock_guard verrou(mutex_);
            conversion.Ajouter(morceau, static_cast<std::size_t>(lus), octets_);
        }
        close(entree);
    }

    pid_t pid_ = -1;
    std::thread lecteur_;
    mutable std::mutex mutex_;
    std::string octets_;
};

// The private sound server that tests/outils/avec-pulse or avec-pipewire started: its
// processes' ids are kept in OKAVIRE_SON_PIDS, updated when a test starts it again with the
// script named in OKAVIRE_SON_DEMARRER.
class Serveur_son {
  public:
    static std::vector<pid_t> Pids() {
        std::vector<pid_t> pids;
        std::istringstream liste(Variable("OKAVIRE_SON_PIDS"));
        for (long pid = 0; liste >> pid;) {
            pids.push_back(static_cast<pid_t>(pid));
        }
        return pids;
    }
    static bool Vivant() {
        const auto pids = Pids();
        return std::ranges::any_of(pids, Processus_vivant);
    }
    static void Figer() { Signaler(SIGSTOP); }
    static void Reprendre() { Signaler(SIGCONT); }
    static bool Arreter() {
        Signaler(SIGCONT);
        Signaler(SIGTERM);
        return Attendre_que([] { return !Vivant(); }, 10s);
    }
    static bool Demarrer() {
        FILE* sortie = popen(Variable("OKAVIRE_SON_DEMARRER").c_str(), "r");
        if (sortie == nullptr) {
            return false;
        }
        char pids[256] = {};
        const bool lu = std::fgets(pids, sizeof pids, sortie) != nullptr;
        const bool reussi = pclose(sortie) == 0 && lu;
        if (reussi) {
            setenv("OKAVIRE_SON_PIDS", pids, 1);
        }
        return reussi;
    }

  private:
    static std::string Variable(const char* nom) {
        const char* valeur = std::getenv(nom);
        return valeur == nullptr ? std::string() : std::string(valeur);
    }
    static bool Processus_vivant(pid_t pid) {
        std::ifstream etat("/proc/" + std::to_string(pid) + "/stat");
        std::string numero, nom, lettre;
        return pid > 0 && (etat >> numero >> nom >> lettre) && lettre != "Z";
    }
    static void Signaler(int signal) {
        for (const pid_t pid : Pids()) {
            kill(pid, signal);
        }
    }
};

} // namespace okavire::systeme::essai
