#include "linux/son/flux_pipewire.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <thread>
#include <vector>

#include "linux/son/connexion_pipewire.h"
#include "linux/son/flux_tiers_pipewire.h"

namespace okavire::systeme {
namespace {

using namespace rythme;

// The graph's cycle the stream asks for while it plays: 128 frames at a desktop's 48 kHz,
// 2.7 ms, a key's clip reaching the sink within about two cycles. The server only shortens
// its cycle for as long as the stream is active.
constexpr const char* latence_noeud = "128/48000";
constexpr const char* nom_flux = "OKAVIRE";
// How long after its clip a stream stays active beside another program's: long enough for a
// user who stops to think, so that the first key after is as quick as any; an editor left
// alone beside music then costs the server nothing more.
constexpr std::chrono::minutes garde_max{5};
// Silence played after each clip: the stream's converter holds its last frames back (8 at the
// clips' own rate, more where it resamples), and they would be lost when the stream is made
// inactive once drained.
constexpr std::size_t trames_de_fin = 128;
// Room for the longest clip of the voice and its silence, reserved ahead so that playing one
// allocates nothing.
constexpr std::size_t capacite_trames = 16 * 1024 + trames_de_fin;

} // namespace

// What the stream's events and its process callback share with the clip's thread. The process
// callback runs on the server's real-time cycle, without the loop's lock: it reads the clip
// through atomics alone, and only while `joue` says the clip's samples are in place.
struct Flux_pipewire::Connexion {
    Connexion_pipewire serveur;
    pw_stream* flux = nullptr;
    spa_hook ecoute_flux{};
    // Under the loop's lock.
    std::unique_ptr<Flux_tiers_pipewire> tiers;
    spa_source* fin_de_garde = nullptr;
    pw_stream_state etat = PW_STREAM_STATE_UNCONNECTED;
    bool vide = false;  // every sample handed over has been played
    bool garde = false; // the clip is over, and the stream is kept active beside another's
    // Shared with the process callback.
    std::vector<std::int16_t> echantillons;
    std::atomic<bool> joue{false};
    std::atomic<bool> arret{false};
    std::atomic<std::size_t> total{0};
    std::atomic<std::size_t> lus{0};
    std::atomic<bool> perdu{false};

    ~Connexion();
    int Ouvrir();
    void Reposer();
    void Garder();
    void Fin_de_garde();
    static void Garde_ecoulee(void* donnees, std::uint64_t);
    static void Changement(void* donnees, pw_stream_state, pw_stream_state etat, const char*);
    static void Vide(void* donnees);
    static void Remplir(void* donnees);
};

Flux_pipewire::Connexion::~Connexion() {
    if (serveur.Boucle() == nullptr) {
        return;
    }
    pw_thread_loop_lock(serveur.Boucle());
    tiers.reset();
    if (fin_de_garde != nullptr) {
        pw_loop_destroy_source(pw_thread_loop_get_loop(serveur.Boucle()), fin_de_garde);
    }
    if (flux != nullptr) {
        pw_stream_destroy(flux);
    }
    pw_thread_loop_unlock(serveur.Boucle());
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
            e.drained = Vide;
            e.process = Remplir;
            return e;
        }();
        flux = pw_stream_new(serveur.Coeur(), nom_flux,
                             pw_properties_new(PW_KEY_NODE_NAME, nom_flux, PW_KEY_MEDIA_TYPE,
                                               "Audio", PW_KEY_MEDIA_CATEGORY, "Playback",
                                               PW_KEY_MEDIA_ROLE, "Accessibility",
                                               PW_KEY_NODE_LATENCY, latence_noeud, nullptr));
        if (flux == nullptr) {
            pw_thread_loop_unlock(serveur.Boucle());
            return ENOMEM;
        }
        pw_stream_add_listener(flux, &ecoute_flux, &evenements, this);
        tiers = std::make_unique<Flux_tiers_pipewire>(
            nom_flux, [this] { Fin_de_garde(); },
            [this](std::uint32_t noeud) {
                if (noeud != pw_stream_get_node_id(flux)) {
                    Fin_de_garde();
                }
            });
        erreur = tiers->Suivre(serveur.Coeur());
        fin_de_garde =
            pw_loop_add_timer(pw_thread_loop_get_loop(serveur.Boucle()), Garde_ecoulee, this);
        if (fin_de_garde == nullptr) {
            erreur = ENOMEM;
        }
    }
    pw_thread_loop_unlock(serveur.Boucle());
    return erreur;
}

// Under the loop's lock, once no clip reads the samples any more.
void Flux_pipewire::Connexion::Reposer() {
    pw_stream_set_active(flux, false);
    pw_stream_flush(flux, false);
}

// Under the loop's lock: active again at once, silent, for `garde_max` at most.
void Flux_pipewire::Connexion::Garder() {
    garde = true;
    pw_stream_set_active(flux, true);
    timespec delai{};
    delai.tv_sec = std::chrono::duration_cast<std::chrono::seconds>(garde_max).count();
    pw_loop_update_timer(pw_thread_loop_get_loop(serveur.Boucle()), fin_de_garde, &delai, nullptr,
                         false);
}

void Flux_pipewire::Connexion::Garde_ecoulee(void* donnees, std::uint64_t) {
    static_cast<Connexion*>(donnees)->Fin_de_garde();
}

// On the loop's thread, once the hold is over, once no other program's stream runs, or once another
// of the editor's streams starts, which keeps the short cycle in its turn: a kept stream rests,
// unless a new clip has already taken it.
void Flux_pipewire::Connexion::Fin_de_garde() {
    if (garde && !joue.load()) {
        Reposer();
    }
    garde = false;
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

void Flux_pipewire::Connexion::Vide(void* donnees) {
    auto* connexion = static_cast<Connexion*>(donnees);
    connexion->vide = true;
    pw_thread_loop_signal(connexion->serveur.Boucle(), false);
}

// Gives the cycle what it asks for, from the clip; once the clip is all given, asks the stream
// to tell when it has been played.
void Flux_pipewire::Connexion::Remplir(void* donnees) {
    auto* connexion = static_cast<Connexion*>(donnees);
    if (!connexion->joue.load(std::memory_order_acquire)) {
        return;
    }
    pw_buffer* tampon = pw_stream_dequeue_buffer(connexion->flux);
    if (tampon == nullptr) {
        return;
    }
    spa_data& donnees_tampon = tampon->buffer->datas[0];
    const std::size_t total = connexion->total.load(std::memory_order_acquire);
    const std::size_t lus = connexion->lus.load(std::memory_order_relaxed);
    std::size_t nombre = 0;
    if (donnees_tampon.data != nullptr && !connexion->arret.load() && lus < total) {
        std::size_t place = donnees_tampon.maxsize / sizeof(std::int16_t);
        if (tampon->requested != 0) {
            place = std::min<std::size_t>(place, tampon->requested);
        }
        nombre = std::min(place, total - lus);
        std::memcpy(donnees_tampon.data, connexion->echantillons.data() + lus,
                    nombre * sizeof(std::int16_t));
    }
    donnees_tampon.chunk->offset = 0;
    donnees_tampon.chunk->stride = sizeof(std::int16_t);
    donnees_tampon.chunk->size = static_cast<std::uint32_t>(nombre * sizeof(std::int16_t));
    connexion->lus.store(lus + nombre, std::memory_order_release);
    pw_stream_queue_buffer(connexion->flux, tampon);
    if (nombre > 0 && lus + nombre == total) {
        pw_stream_flush(connexion->flux, true);
    }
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
    const spa_pod* parametres[] = {
        Format_mono(constructeur, SPA_AUDIO_FORMAT_S16, frequence_clips)};
    const auto drapeaux =
        static_cast<pw_stream_flags>(PW_STREAM_FLAG_AUTOCONNECT | PW_STREAM_FLAG_INACTIVE |
                                     PW_STREAM_FLAG_MAP_BUFFERS | PW_STREAM_FLAG_RT_PROCESS);
    int erreur =
        -pw_stream_connect(c.flux, PW_DIRECTION_OUTPUT, PW_ID_ANY, drapeaux, parametres, 1);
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

// Between clips the stream is already inactive, or kept active while another program's runs.
bool Flux_pipewire::Mettre_au_repos() {
    return !Mort();
}

// The clip is put in place, then the stream made active: the server takes it from its first
// sample at its next cycle.
Ecriture Flux_pipewire::Ecrire(std::span<const std::uint8_t> echantillons,
                               const std::function<bool()>& arreter,
                               const std::function<void()>& demarre) {
    Connexion& c = *connexion_;
    if (Mort()) {
        return Ecriture{EIO, 0};
    }
    // The stream is inactive, or silent, and its data thread past any cycle that read the last
    // clip (see Finir): the samples may be replaced.
    const std::size_t nombre = echantillons.size();
    c.echantillons.assign(nombre + trames_de_fin, 0);
    std::ranges::transform(echantillons, c.echantillons.begin(), En_16_bits);
    c.arret = false;
    c.lus.store(0, std::memory_order_relaxed);
    c.total.store(c.echantillons.size(), std::memory_order_relaxed);
    c.joue.store(true, std::memory_order_release);
    pw_thread_loop_lock(c.serveur.Boucle());
    c.vide = false;
    c.garde = false;
    pw_stream_set_active(c.flux, true);
    pw_thread_loop_unlock(c.serveur.Boucle());

    const auto limite_depart = std::chrono::steady_clock::now() + attente_depart;
    while (c.lus.load() == 0 && !Mort() && !arreter() &&
           std::chrono::steady_clock::now() < limite_depart) {
        std::this_thread::sleep_for(pas_depart);
    }
    demarre();
    while (c.lus.load() < c.echantillons.size() && !Mort()) {
        if (arreter()) {
            c.arret = true;
            break;
        }
        std::this_thread::sleep_for(pas_lecture);
    }
    return Ecriture{Mort() ? EIO : 0, std::min(c.lus.load(), nombre)};
}

// The stream is flushed, which waits for its data thread: no cycle still reads the clip after
// that. While another program's stream runs, the graph's cycle is the long one that program
// asked for, and a stream made active joins it only at its end, for one more long cycle: a key
// would wait 30 ms. So the stream is kept active, silent, for as long as another runs (up to
// `garde_max`), and the graph keeps the short cycle. It is made inactive first all the same: a
// stream that has drained is asked for no more samples until then.
void Flux_pipewire::Finir(bool lacher) {
    Connexion& c = *connexion_;
    pw_thread_loop_lock(c.serveur.Boucle());
    if (!lacher && !c.arret) {
        c.serveur.Attendre([&] { return c.vide || c.perdu; }, Duree(c.total.load()) + marge_fin);
    }
    c.joue.store(false, std::memory_order_release);
    c.Reposer();
    if (c.tiers->Un_en_cours()) {
        c.Garder();
    }
    pw_thread_loop_unlock(c.serveur.Boucle());
}

} // namespace okavire::systeme
