// parec reading what the null sink `nul` of the private sound server plays, for the sound
// tests and the sound benchmark.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace okavire::support {

// Starts parec on the monitor of `nul`, raw 32-bit floats, mono, 11025 Hz, with this capture
// latency, the sink unmuted at 100 % first so that the levels come back as they were played.
// Floats show what reaches the sink whatever the server mixes in (an offset beyond full
// scale included), where an 8-bit capture would be converted by the server. Gives the
// reading end of its output, or -1 when it could not start; `pid` is its process id.
inline int Lancer_parec_moniteur(int latence_ms, pid_t& pid) {
    pid = -1;
    if (std::system("pactl set-sink-mute nul 0 && pactl set-sink-volume nul 100%") != 0) {
        return -1;
    }
    int tuyau[2];
    if (pipe(tuyau) != 0) {
        return -1;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, tuyau[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, tuyau[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const std::string latence = "--latency-msec=" + std::to_string(latence_ms);
    const char* arguments[] = {"parec",        "-d",           "nul.monitor", "--format=float32le",
                               "--rate=11025", "--channels=1", "--raw",       latence.c_str(),
                               nullptr};
    const int lance =
        posix_spawnp(&pid, "parec", &actions, nullptr, const_cast<char**>(arguments), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(tuyau[1]);
    if (lance != 0) {
        close(tuyau[0]);
        pid = -1;
        return -1;
    }
    return tuyau[0];
}

// The monitor's floats back on the clips' 8-bit scale: 128 + 128 × sample, rounded and
// clamped. A clip played whole comes back byte for byte, silence as 128.
class Niveaux_8_bits {
  public:
    // Appends the levels of the whole floats among these bytes; a float cut off at the end
    // waits for the next bytes.
    void Ajouter(const char* octets, std::size_t nombre, std::string& niveaux) {
        reste_.append(octets, nombre);
        const std::size_t entiers = reste_.size() / sizeof(float);
        for (std::size_t i = 0; i < entiers; ++i) {
            float echantillon = 0;
            std::memcpy(&echantillon, reste_.data() + i * sizeof(float), sizeof(float));
            const long niveau = std::lround(128.0 + 128.0 * echantillon);
            niveaux.push_back(static_cast<char>(std::clamp(niveau, 0L, 255L)));
        }
        reste_.erase(0, entiers * sizeof(float));
    }

  private:
    std::string reste_;
};

// Stops the parec started above, once.
inline void Arreter_parec(pid_t& pid) {
    if (pid > 0) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        pid = -1;
    }
}

} // namespace okavire::support
