#include "linux/son/flux_pipewire.h"

#include <spa/param/audio/format-utils.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <thread>
#include <vector>

#include "linux/son/connexion_pipewire.h"

namespace okavire::systeme {
namespace {

using namespace std::chrono_literals;

// The graph's cycle the stream asks for while it is active: 256 frames at a desktop's 48 kHz,
// 5.3 ms. The server only shortens its cycle for as long as the stream is active.
constexpr const char* latence_noeud = "256/48000";
constexpr const char* nom_flux = "OKAVIRE";
// What a cycle is given when the server does not say what it asks for.
constexpr std::size_t trames_par_cycle = 256;
// Room for the longest clip of the voice, reserved ahead so that playing one allocates nothing.
constexpr std::size_t capacite_trames = 16 * 1024;
// How long an active stream may wait for its first cycle: the server makes it active on its
// main thread, which is not real-time, and was seen to take over 150 ms on a busy machine.
constexpr auto attente_depart = 500ms;
constexpr auto pas_depart = 500us;
// How often the clip's thread asks whether the clip is to stop, while the server takes it.
constexpr auto pas_lecture = 2ms;
// The cycle that took a clip's last samples has played them once the next one has begun.
constexpr std::uint64_t cycles_de_fin = 2;
// The longest wait for those cycles: the graph may have stopped meanwhile.
constexpr auto attente_cycles = 200ms;

} // namespace

// What the stream's events and its process callback share with the clip's thread. The process
// callback runs on the server's real-time cycle, without the loop's lock: it reads the clip
// through atomics alone, and only while `joue` says the clip's samples are in place.
struct Flux_pipewire::Connexion {
    Connexion_pipewire serveur;
    pw_stream* flux = nullptr;
    spa_hook ecoute_flux{};
    // Under the loop's lock.
    pw_stream_state etat = PW_STREAM_STATE_UNCONNECTED;
    // The clip's thread's own.
    bool actif = false;
    std::chrono::steady_clock::time_point fin_clip;
    // Shared with the process callback.
    std::vector<std::int16_t> echantillons;
    std::atomic<bool> joue{false};
    std::atomic<bool> arret{false};
    std::atomic<std::size_t> total{0};
    std::atomic<std::size_t> lus{0};
    std::atomic<std::uint64_t> cycles{0};
    std::atomic<bool> perdu{false};

    ~Connexion();
    int Ouvrir();
    void Activer(bool oui);
    bool Attendre_cycles(std::uint64_t nombre);
    static void Changement(void* donnees, pw_stream_state, pw_stream_state etat, const char*);
    static void Remplir(void* donnees);
    std::size_t Donner_clip(std::int16_t* destination, std::size_t place);
};

Flux_pipewire::Connexion::~Connexion() {
    if (flux != nullptr) {
        pw_thread_loop_lock(serveur.Boucle());
        pw_stream_destroy(flux);
        pw_thread_loop_unlock(serveur.Boucle());
    }
}

// Under no lock: connects, checks that there is a sink, and makes the stream, inactive.
int Flux_pipewire::Connexion::Ouvrir() {
    echantillons.reserve(capacite_trames);
    if (const int erreur = serveur.Connecter(); erreur != 0) {
        return erreur;
    }
    pw_thread_loop_lock(serveur.Boucle());
    int erreur = serveur.Chercher_sortie();
    if (erreur == 0) {
        static const pw_stream_events evenements = [] {
            pw_stream_events e{};
            e.version = PW_VERSION_STREAM_EVENTS;
            e.state_changed = Changement;
            e.process = Remplir;
            return e;
        }();
        flux = pw_stream_new(serveur.Coeur(), nom_flux,
                             pw_properties_new(PW_KEY_MEDIA_TYPE, "Audio", PW_KEY_MEDIA_CATEGORY,
                                               "Playback", PW_KEY_MEDIA_ROLE, "Accessibility",
                                               PW_KEY_NODE_LATENCY, latence_noeud, nullptr));
        if (flux != nullptr) {
            pw_stream_add_listener(flux, &ecoute_flux, &evenements, this);
        }
    }
    pw_thread_loop_unlock(serveur.Boucle());
    return erreur;
}

void Flux_pipewire::Connexion::Changement(void* donnees, pw_stream_state, pw_stream_state etat,
                                          const char*) {
    auto* connexion = static_cast<Connexion*>(donnees);
    connexion->etat = etat;
    if (etat == PW_STREAM_STATE_ERROR || etat == PW_STREAM_STATE_UNCONNECTED) {
        connexion->perdu = true;
    }
    pw_thread_loop_signal(connexion->serveur.Boucle(), false);
}

// Gives the cycle what it asks for: the clip's next samples while one plays, silence otherwise
// (a stream kept active between clips, or past a clip's end).
void Flux_pipewire::Connexion::Remplir(void* donnees) {
    auto* connexion = static_cast<Connexion*>(donnees);
    connexion->cycles.fetch_add(1, std::memory_order_release);
    pw_buffer* tampon = pw_stream_dequeue_buffer(connexion->flux);
    if (tampon == nullptr) {
        return;
    }
    spa_data& donnees_tampon = tampon->buffer->datas[0];
    std::size_t place = 0;
    if (donnees_tampon.data != nullptr) {
        place =
            std::min<std::size_t>(donnees_tampon.maxsize / sizeof(std::int16_t),
                                  tampon->requested != 0 ? tampon->requested : trames_par_cycle);
        auto* destination = static_cast<std::int16_t*>(donnees_tampon.data);
        const std::size_t nombre = connexion->Donner_clip(destination, place);
        std::fill(destination + nombre, destination + place, std::int16_t{0});
    }
    donnees_tampon.chunk->offset = 0;
    donnees_tampon.chunk->stride = sizeof(std::int16_t);
    donnees_tampon.chunk->size = static_cast<std::uint32_t>(place * sizeof(std::int16_t));
    pw_stream_queue_buffer(connexion->flux, tampon);
}

// On the data thread: copies the clip's next samples, if one plays, and gives how many.
std::size_t Flux_pipewire::Connexion::Donner_clip(std::int16_t* destination, std::size_t place) {
    if (!joue.load(std::memory_order_acquire) || arret.load()) {
        return 0;
    }
    const std::size_t fin = total.load(std::memory_order_relaxed);
    const std::size_t debut = lus.load(std::memory_order_relaxed);
    const std::size_t nombre = std::min(place, fin - debut);
    std::copy_n(echantillons.data() + debut, nombre, destination);
    lus.store(debut + nombre, std::memory_order_release);
    return nombre;
}

void Flux_pipewire::Connexion::Activer(bool oui) {
    pw_thread_loop_lock(serveur.Boucle());
    pw_stream_set_active(flux, oui);
    pw_thread_loop_unlock(serveur.Boucle());
    actif = oui;
}

// False when the graph ran fewer cycles within `attente_cycles` (it stopped, or its server).
bool Flux_pipewire::Connexion::Attendre_cycles(std::uint64_t nombre) {
    const std::uint64_t visee = cycles.load(std::memory_order_acquire) + nombre;
    const auto limite = std::chrono::steady_clock::now() + attente_cycles;
    while (cycles.load(std::memory_order_acquire) < visee) {
        if (perdu || serveur.Perdue() || std::chrono::steady_clock::now() >= limite) {
            return false;
        }
        std::this_thread::sleep_for(pas_depart);
    }
    return true;
}

int Flux_pipewire::Ouvrir(std::unique_ptr<Flux_clips>& flux) {
    auto connexion = std::make_unique<Connexion>();
    if (const int erreur = connexion->Ouvrir(); erreur != 0) {
        return erreur;
    }
    Connexion& c = *connexion;
    pw_thread_loop_lock(c.serveur.Boucle());
    std::uint8_t memoire[1024];
    spa_pod_builder constructeur = SPA_POD_BUILDER_INIT(memoire, sizeof(memoire));
    spa_audio_info_raw format{};
    format.format = SPA_AUDIO_FORMAT_S16;
    format.channels = 1;
    format.rate = frequence_clips;
    format.position[0] = SPA_AUDIO_CHANNEL_MONO;
    const spa_pod* parametres[] = {
        spa_format_audio_raw_build(&constructeur, SPA_PARAM_EnumFormat, &format)};
    const auto drapeaux =
        static_cast<pw_stream_flags>(PW_STREAM_FLAG_AUTOCONNECT | PW_STREAM_FLAG_INACTIVE |
                                     PW_STREAM_FLAG_MAP_BUFFERS | PW_STREAM_FLAG_RT_PROCESS);
    int erreur = c.flux == nullptr ? ENOMEM
                                   : -pw_stream_connect(c.flux, PW_DIRECTION_OUTPUT, PW_ID_ANY,
                                                        drapeaux, parametres, 1);
    if (erreur == 0 &&
        !c.serveur.Attendre([&] { return c.etat == PW_STREAM_STATE_PAUSED || c.perdu; },
                            Connexion_pipewire::borne_reponse)) {
        erreur = ETIMEDOUT;
    }
    if (erreur == 0 && c.perdu) {
        erreur = EIO;
    }
    pw_thread_loop_unlock(c.serveur.Boucle());
    if (erreur == 0) {
        flux.reset(new Flux_pipewire(std::move(connexion)));
    }
    return erreur;
}

Flux_pipewire::Flux_pipewire(std::unique_ptr<Connexion> connexion)
    : connexion_(std::move(connexion)) {}

Flux_pipewire::~Flux_pipewire() = default;

bool Flux_pipewire::Mort() {
    return connexion_->perdu || connexion_->serveur.Perdue();
}

// Between clips the stream stays active a while (see `veille`), then rests inactive.
bool Flux_pipewire::Mettre_au_repos() {
    return !Mort();
}

void Flux_pipewire::Entretenir() {
    Connexion& c = *connexion_;
    if (c.actif && !Mort() && std::chrono::steady_clock::now() - c.fin_clip >= veille) {
        c.Activer(false);
    }
}

// The clip is put in place and the stream made active if it rested: the server takes it from
// its first sample at its next cycle.
Ecriture Flux_pipewire::Ecrire(std::span<const std::uint8_t> echantillons,
                               const std::function<bool()>& arreter,
                               const std::function<void()>& demarre) {
    Connexion& c = *connexion_;
    if (Mort()) {
        return Ecriture{EIO, 0};
    }
    // No cycle reads the samples between clips (see Finir): they may be replaced.
    c.echantillons.resize(echantillons.size());
    std::ranges::transform(echantillons, c.echantillons.begin(), En_16_bits);
    c.arret = false;
    c.lus.store(0, std::memory_order_relaxed);
    c.total.store(c.echantillons.size(), std::memory_order_relaxed);
    c.joue.store(true, std::memory_order_release);
    if (!c.actif) {
        c.Activer(true);
    }
    const auto limite_depart = std::chrono::steady_clock::now() + attente_depart;
    while (c.lus.load() == 0 && !Mort() && !arreter() &&
           std::chrono::steady_clock::now() < limite_depart) {
        std::this_thread::sleep_for(pas_depart);
    }
    demarre();
    while (c.lus.load() < c.total.load() && !Mort()) {
        if (arreter()) {
            c.arret = true;
            break;
        }
        std::this_thread::sleep_for(pas_lecture);
    }
    return Ecriture{Mort() ? EIO : 0, c.lus.load()};
}

// The stream gives silence from the next cycle on; once two cycles have begun, the clip's last
// samples have been played and no cycle reads them any more.
void Flux_pipewire::Finir(bool) {
    Connexion& c = *connexion_;
    c.joue.store(false, std::memory_order_release);
    c.Attendre_cycles(cycles_de_fin);
    c.fin_clip = std::chrono::steady_clock::now();
}

} // namespace okavire::systeme
