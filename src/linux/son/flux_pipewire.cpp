#include "linux/son/flux_pipewire.h"

#include <algorithm>
#include <atomic>
#include <cerrno>

#include "linux/son/connexion_pipewire.h"
#include "linux/son/flux_tiers_pipewire.h"

namespace okavire::systeme {
namespace {

// The graph's cycle the stream asks for while active: 128 frames at a desktop's 48 kHz, 2.7 ms,
// a key's clip reaching the sink within about two cycles. The server only shortens its cycle
// for as long as the stream is active.
constexpr const char* latence_noeud = "128/48000";
constexpr const char* nom_flux = "OKAVIRE";

} // namespace

// What the stream's events and its process callback share. The events come on the loop's
// thread, under its lock; the process callback on the data thread, without it.
struct Flux_pipewire::Connexion {
    explicit Connexion(const Contexte_flux& contexte)
        : melangeur(contexte.melangeur), alerte(contexte.alerte) {}
    ~Connexion();
    int Ouvrir();
    int Connecter();
    void Actif(bool actif);
    static void Changement(void* donnees, pw_stream_state, pw_stream_state etat, const char*);
    static void Remplir(void* donnees);

    Melangeur& melangeur;
    const std::function<void()> alerte;
    Connexion_pipewire serveur;
    pw_stream* flux = nullptr;
    spa_hook ecoute_flux{};
    std::unique_ptr<Flux_tiers_pipewire> tiers;
    pw_stream_state etat = PW_STREAM_STATE_UNCONNECTED;
    std::atomic<bool> perdu{false};
};

Flux_pipewire::Connexion::~Connexion() {
    if (serveur.Boucle() == nullptr) {
        return;
    }
    pw_thread_loop_lock(serveur.Boucle());
    tiers.reset();
    if (flux != nullptr) {
        pw_stream_destroy(flux);
    }
    pw_thread_loop_unlock(serveur.Boucle());
}

// Under no lock: connects, checks that there is a sink, and makes the stream, which follows the
// other programs' streams.
int Flux_pipewire::Connexion::Ouvrir() {
    if (const int erreur = serveur.Connecter(); erreur != 0) {
        return erreur;
    }
    pw_thread_loop_lock(serveur.Boucle());
    int erreur = serveur.Chercher_sortie();
    if (erreur == 0) {
        flux = pw_stream_new(serveur.Coeur(), nom_flux,
                             pw_properties_new(PW_KEY_NODE_NAME, nom_flux, PW_KEY_MEDIA_TYPE,
                                               "Audio", PW_KEY_MEDIA_CATEGORY, "Playback",
                                               PW_KEY_MEDIA_ROLE, "Accessibility",
                                               PW_KEY_NODE_LATENCY, latence_noeud, nullptr));
        erreur = flux == nullptr ? ENOMEM : 0;
    }
    if (erreur == 0) {
        static const pw_stream_events evenements = [] {
            pw_stream_events e{};
            e.version = PW_VERSION_STREAM_EVENTS;
            e.state_changed = Changement;
            e.process = Remplir;
            return e;
        }();
        pw_stream_add_listener(flux, &ecoute_flux, &evenements, this);
        tiers = std::make_unique<Flux_tiers_pipewire>(nom_flux, alerte);
        erreur = tiers->Suivre(serveur.Coeur());
    }
    if (erreur == 0) {
        erreur = Connecter();
    }
    pw_thread_loop_unlock(serveur.Boucle());
    return erreur;
}

// Under the lock: linked to the default sink, inactive, once the server has taken it.
int Flux_pipewire::Connexion::Connecter() {
    std::uint8_t memoire[1024];
    spa_pod_builder constructeur = SPA_POD_BUILDER_INIT(memoire, sizeof(memoire));
    const spa_pod* parametres[] = {
        Format_mono(constructeur, SPA_AUDIO_FORMAT_S16, frequence_clips)};
    const auto drapeaux =
        static_cast<pw_stream_flags>(PW_STREAM_FLAG_AUTOCONNECT | PW_STREAM_FLAG_INACTIVE |
                                     PW_STREAM_FLAG_MAP_BUFFERS | PW_STREAM_FLAG_RT_PROCESS);
    if (const int erreur =
            -pw_stream_connect(flux, PW_DIRECTION_OUTPUT, PW_ID_ANY, drapeaux, parametres, 1);
        erreur != 0) {
        return erreur;
    }
    if (!serveur.Attendre([&] { return etat == PW_STREAM_STATE_PAUSED || perdu; },
                          Connexion_pipewire::borne_reponse)) {
        return ETIMEDOUT;
    }
    return perdu ? EIO : 0;
}

void Flux_pipewire::Connexion::Actif(bool actif) {
    pw_thread_loop_lock(serveur.Boucle());
    pw_stream_set_active(flux, actif);
    pw_thread_loop_unlock(serveur.Boucle());
}

void Flux_pipewire::Connexion::Changement(void* donnees, pw_stream_state, pw_stream_state etat,
                                          const char*) {
    auto* connexion = static_cast<Connexion*>(donnees);
    connexion->etat = etat;
    if (etat == PW_STREAM_STATE_ERROR || etat == PW_STREAM_STATE_UNCONNECTED) {
        connexion->perdu = true;
        connexion->alerte();
    }
    pw_thread_loop_signal(connexion->serveur.Boucle(), false);
}

// Gives the cycle what it asks for, from the mixer. The mix's first frame is heard once the
// graph's delay to the sink and the stream's resampler have passed.
void Flux_pipewire::Connexion::Remplir(void* donnees) {
    auto* connexion = static_cast<Connexion*>(donnees);
    pw_buffer* tampon = pw_stream_dequeue_buffer(connexion->flux);
    if (tampon == nullptr) {
        return;
    }
    spa_data& donnees_tampon = tampon->buffer->datas[0];
    std::size_t nombre = 0;
    if (donnees_tampon.data != nullptr) {
        nombre = donnees_tampon.maxsize / sizeof(std::int16_t);
        if (tampon->requested != 0) {
            nombre = std::min<std::size_t>(nombre, tampon->requested);
        }
        pw_time temps{};
        pw_stream_get_time_n(connexion->flux, &temps, sizeof temps);
        const std::int64_t retard = temps.rate.denom == 0 ? 0
                                                          : temps.delay * frequence_clips *
                                                                temps.rate.num / temps.rate.denom;
        connexion->melangeur.Remplir({static_cast<std::int16_t*>(donnees_tampon.data), nombre},
                                     static_cast<std::size_t>(std::max<std::int64_t>(retard, 0)) +
                                         temps.buffered,
                                     Instant_son());
    }
    donnees_tampon.chunk->offset = 0;
    donnees_tampon.chunk->stride = sizeof(std::int16_t);
    donnees_tampon.chunk->size = static_cast<std::uint32_t>(nombre * sizeof(std::int16_t));
    pw_stream_queue_buffer(connexion->flux, tampon);
}

int Flux_pipewire::Ouvrir(const Contexte_flux& contexte, std::unique_ptr<Flux_son>& flux) {
    auto connexion = std::make_unique<Connexion>(contexte);
    if (const int erreur = connexion->Ouvrir(); erreur != 0) {
        return erreur;
    }
    flux.reset(new Flux_pipewire(std::move(connexion)));
    return 0;
}

Flux_pipewire::Flux_pipewire(std::unique_ptr<Connexion> connexion)
    : connexion_(std::move(connexion)) {}

Flux_pipewire::~Flux_pipewire() = default;

bool Flux_pipewire::Perdu() {
    return connexion_->perdu || connexion_->serveur.Perdue();
}

void Flux_pipewire::Activer() {
    connexion_->Actif(true);
}

void Flux_pipewire::Reposer() {
    connexion_->Actif(false);
}

bool Flux_pipewire::Repos_permis() {
    return !connexion_->tiers->Un_en_cours();
}

} // namespace okavire::systeme
