// A capture of a PipeWire sink's monitor for the latency benchmark, its samples dated by the
// graph's own clock: the start of the cycle that brought them, however late they reach the
// reader. Passive, it keeps no sink awake: the graph runs only while another stream plays, as
// on a desktop where the editor alone makes a sound, and after the sink idled its first cycle
// comes at once, so a chunk's arrival would date nothing. Held, it asks for the desktop's own
// cycle and keeps the graph running at it, as any other program playing does.
// Usage: okavire_capture_moniteur SINK RATE passive|tenue
// Writes to standard output, for each cycle: the cycle's start (int64 nanoseconds on
// CLOCK_MONOTONIC), the frames (uint32), then so many float32 mono samples at RATE.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "linux/son/connexion_pipewire.h"

namespace {

using okavire::systeme::Format_mono;

// Passive, twice the editor's own cycle while it plays (128 frames at 48 kHz), so that the
// capture never shortens the cycle, and the graph runs at the editor's while it plays;
// held, a GNOME desktop's default cycle.
constexpr const char* latence_passive = "256/48000";
constexpr const char* latence_tenue = "1024/48000";

struct Capture {
    pw_main_loop* boucle = nullptr;
    pw_stream* flux = nullptr;
    std::vector<char> enregistrement;
};

bool Ecrire_tout(const char* octets, std::size_t taille) {
    while (taille > 0) {
        const ssize_t ecrits = write(STDOUT_FILENO, octets, taille);
        if (ecrits <= 0) {
            return false;
        }
        octets += ecrits;
        taille -= static_cast<std::size_t>(ecrits);
    }
    return true;
}

// On the graph's cycle: the samples and the cycle's start, in one write.
void Recevoir(void* donnees) {
    auto* capture = static_cast<Capture*>(donnees);
    pw_buffer* tampon = pw_stream_dequeue_buffer(capture->flux);
    if (tampon == nullptr) {
        return;
    }
    pw_time temps{};
    pw_stream_get_time_n(capture->flux, &temps, sizeof(temps));
    const spa_data& donnees_tampon = tampon->buffer->datas[0];
    const std::uint32_t octets = donnees_tampon.data == nullptr ? 0 : donnees_tampon.chunk->size;
    const std::int64_t debut = temps.now;
    const std::uint32_t trames = octets / sizeof(float);
    auto& enregistrement = capture->enregistrement;
    enregistrement.resize(sizeof(debut) + sizeof(trames) + trames * sizeof(float));
    std::memcpy(enregistrement.data(), &debut, sizeof(debut));
    std::memcpy(enregistrement.data() + sizeof(debut), &trames, sizeof(trames));
    if (trames > 0) {
        std::memcpy(enregistrement.data() + sizeof(debut) + sizeof(trames),
                    static_cast<const char*>(donnees_tampon.data) + donnees_tampon.chunk->offset,
                    trames * sizeof(float));
    }
    pw_stream_queue_buffer(capture->flux, tampon);
    if (!Ecrire_tout(enregistrement.data(), enregistrement.size())) {
        pw_main_loop_quit(capture->boucle);
    }
}

void Changement(void* donnees, pw_stream_state, pw_stream_state etat, const char* erreur) {
    if (etat == PW_STREAM_STATE_ERROR || etat == PW_STREAM_STATE_UNCONNECTED) {
        std::fprintf(stderr, "okavire_capture_moniteur: %s\n", erreur ? erreur : "disconnected");
        pw_main_loop_quit(static_cast<Capture*>(donnees)->boucle);
    }
}

int Capturer(const char* puits, std::uint32_t taux, bool passive) {
    Capture capture;
    capture.boucle = pw_main_loop_new(nullptr);
    static const pw_stream_events evenements = [] {
        pw_stream_events e{};
        e.version = PW_VERSION_STREAM_EVENTS;
        e.state_changed = Changement;
        e.process = Recevoir;
        return e;
    }();
    capture.flux = pw_stream_new_simple(
        pw_main_loop_get_loop(capture.boucle), "okavire-capture-moniteur",
        pw_properties_new(PW_KEY_MEDIA_TYPE, "Audio", PW_KEY_MEDIA_CATEGORY, "Capture",
                          PW_KEY_TARGET_OBJECT, puits, PW_KEY_STREAM_CAPTURE_SINK, "true",
                          PW_KEY_NODE_PASSIVE, passive ? "true" : "false", PW_KEY_NODE_LATENCY,
                          passive ? latence_passive : latence_tenue, nullptr),
        &evenements, &capture);
    std::uint8_t memoire[1024];
    spa_pod_builder constructeur = SPA_POD_BUILDER_INIT(memoire, sizeof(memoire));
    const spa_pod* parametres[] = {Format_mono(constructeur, SPA_AUDIO_FORMAT_F32, taux)};
    const auto drapeaux = static_cast<pw_stream_flags>(
        PW_STREAM_FLAG_AUTOCONNECT | PW_STREAM_FLAG_MAP_BUFFERS | PW_STREAM_FLAG_RT_PROCESS);
    const int erreur =
        pw_stream_connect(capture.flux, PW_DIRECTION_INPUT, PW_ID_ANY, drapeaux, parametres, 1);
    if (erreur == 0) {
        pw_main_loop_run(capture.boucle);
    }
    pw_stream_destroy(capture.flux);
    pw_main_loop_destroy(capture.boucle);
    return erreur == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    const std::string mode = argc == 4 ? argv[3] : "";
    if (mode != "passive" && mode != "tenue") {
        std::fprintf(stderr, "usage: okavire_capture_moniteur SINK RATE passive|tenue\n");
        return 2;
    }
    pw_init(&argc, &argv);
    const int statut =
        Capturer(argv[1], static_cast<std::uint32_t>(std::atoi(argv[2])), mode == "passive");
    pw_deinit();
    return statut;
}
