// Tools of the sound tests: a capture of what the private sound server plays, the control
// of that server, and counts of the process's threads and descriptors.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>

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
        while ((lus = read(entree, morceau, sizeof morceau)) > 0) {
            const std::lock_guard verrou(mutex_);
            octets_.append(morceau, static_cast<std::size_t>(lus));
        }
        close(entree);
    }

    pid_t pid_ = -1;
    std::thread lecteur_;
    mutable std::mutex mutex_;
    std::string octets_;
};

// The private sound server that tests/outils/avec-pulse started; its process id is kept in
// OKAVIRE_PULSE_PID, updated when a test starts it again.
class Serveur_son {
  public:
    static pid_t Pid() {
        const char* pid = std::getenv("OKAVIRE_PULSE_PID");
        return pid == nullptr ? 0 : static_cast<pid_t>(std::atol(pid));
    }
    static bool Vivant() {
        std::ifstream etat("/proc/" + std::to_string(Pid()) + "/stat");
        std::string pid, nom, lettre;
        return Pid() > 0 && (etat >> pid >> nom >> lettre) && lettre != "Z";
    }
    static void Figer() { kill(Pid(), SIGSTOP); }
    static void Reprendre() { kill(Pid(), SIGCONT); }
    static bool Arreter() {
        kill(Pid(), SIGCONT);
        kill(Pid(), SIGTERM);
        return Attendre_que([] { return !Vivant(); }, 10s);
    }
    static bool Demarrer() {
        const auto script = std::filesystem::path(__FILE__).parent_path().parent_path() / "outils" /
                            "pulse-demarrer";
        FILE* sortie = popen(script.c_str(), "r");
        if (sortie == nullptr) {
            return false;
        }
        char pid[32] = {};
        const bool lu = std::fgets(pid, sizeof pid, sortie) != nullptr;
        const bool reussi = pclose(sortie) == 0 && lu;
        if (reussi) {
            setenv("OKAVIRE_PULSE_PID", std::to_string(std::atol(pid)).c_str(), 1);
        }
        return reussi;
    }
};

} // namespace okavire::systeme::essai
