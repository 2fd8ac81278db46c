#include <algorithm>
#include <atomic>
#include <cerrno>

#include "linux/son/choix_flux.h"
#include "linux/son/connexion_pipewire.h"
#include "linux/son/flux_tiers_pipewire.h"

namespace okavire::systeme {
namespace {

// The graph's cycle the stream asks for while active: 128 frames at a desktop's 48 kHz, 2.7 ms,
// a key's clip reaching the sink within about two cycles. The server only shortens its cycle
// for as long as the stream is active.
constexpr const char* latence_noeud = "128/48000";
constexpr const char* nom_flux = "OKAVIRE";

// The process callback runs on the stream's data thread, in real time, at each cycle of the
// graph, without the loop's lock; the events come on the loop's thread, under it. At rest the
// stream is inactive: the server keeps it linked but runs nothing for it, and its sink idles.
// It rests only while no other program's stream runs: a stream made inactive under a running
// graph was seen to make the whole graph miss its next cycle, a click in the other's sound.
class Flux_pipewire : public Flux_son {
  public:
    explicit Flux_pipewire(const Contexte_flux& contexte)
        : melangeur_(contexte.melangeur), alerte_(contexte.alerte) {}
    ~Flux_pipewire() override;
    Flux_pipewire(const Flux_pipewire&) = delete;
    Flux_pipewire& operator=(const Flux_pipewire&) = delete;

    int Ouvrir();
    bool Perdu() override { return perdu_ || serveur_.Perdue(); }
    void Activer() override { Actif(true); }
    void Reposer() override { Actif(false); }
    bool Repos_permis() override { return !tiers_->Un_en_cours(); }

  private:
    int Connecter();
    void Actif(bool actif);
    static void Changement(void* donnees, pw_stream_state, pw_stream_state etat, const char*);
    static void Remplir(void* donnees);

    Melangeur& melangeur_;
    const std::function<void()> alerte_;
    Connexion_pipewire serveur_;
    pw_stream* flux_ = nullptr;
    spa_hook ecoute_flux_{};
    std::unique_ptr<Flux_tiers_pipewire> tiers_;
    pw_stream_state etat_ = PW_STREAM_STATE_UNCONNECTED;
    std::atomic<bool> perdu_{false};
};

Flux_pipewire::~Flux_pipewire() {
    if (serveur_.Boucle() == nullptr) {
        return;
    }
    pw_thread_loop_lock(serveur_.Boucle());
    tiers_.reset();
    if (flux_ != nullptr) {
        pw_stream_destroy(flux_);
    }
    pw_thread_loop_unlock(serveur_.Boucle());
}

// Under no lock: connects, checks that there is a sink, and makes the stream, which follows the
// other programs' streams.
int Flux_pipewire::Ouvrir() {
    if (const int erreur = serveur_.Connecter(); erreur != 0) {
        return erreur;
    }
    pw_thread_loop_lock(serveur_.Boucle());
    int erreur = serveur_.Chercher_sortie();
    if (erreur == 0) {
        flux_ = pw_stream_new(serveur_.Coeur(), nom_flux,
                              pw_properties_new(PW_KEY_NODE_NAME, nom_flux, PW_KEY_MEDIA_TYPE,
                                                "Audio", PW_KEY_MEDIA_CATEGORY, "Playback",
                                                PW_KEY_MEDIA_ROLE, "Accessibility",
                                                PW_KEY_NODE_LATENCY, latence_noeud, nullptr));
        erreur = flux_ == nullptr ? ENOMEM : 0;
    }
    if (erreur == 0) {
        static const pw_stream_events evenements = [] {
            pw_stream_events e{};
            e.version = PW_VERSION_STREAM_EVENTS;
            e.state_changed = Changement;
            e.process = Remplir;
            return e;
        }();
        pw_stream_add_listener(flux_, &ecoute_flux_, &evenements, this);
        tiers_ = std::make_unique<Flux_tiers_pipewire>(nom_flux, alerte_);
        erreur = tiers_->Suivre(serveur_.Coeur());
    }
    if (erreur == 0) {
        erreur = Connecter();
    }
    pw_thread_loop_unlock(serveur_.Boucle());
    return erreur;
}

// Under the lock: linked to the default sink, inactive, once the server has taken it.
int Flux_pipewire::Connecter() {
    std::uint8_t memoire[1024];
    spa_pod_builder constructeur = SPA_POD_BUILDER_INIT(memoire, sizeof(memoire));
    const spa_pod* parametres[] = {
        Format_mono(constructeur, SPA_AUDIO_FORMAT_S16, frequence_clips)};
    const auto drapeaux =
        static_cast<pw_stream_flags>(PW_STREAM_FLAG_AUTOCONNECT | PW_STREAM_FLAG_INACTIVE |
                                     PW_STREAM_FLAG_MAP_BUFFERS | PW_STREAM_FLAG_RT_PROCESS);
    if (const int erreur =
            -pw_stream_connect(flux_, PW_DIRECTION_OUTPUT, PW_ID_ANY, drapeaux, parametres, 1);
        erreur != 0) {
        return erreur;
    }
    if (!serveur_.Attendre([&] { return etat_ == PW_STREAM_STATE_PAUSED || perdu_; },
                           Connexion_pipewire::borne_reponse)) {
        return ETIMEDOUT;
    }
    return perdu_ ? EIO : 0;
}

void Flux_pipewire::Actif(bool actif) {
    pw_thread_loop_lock(serveur_.Boucle());
    pw_stream_set_active(flux_, actif);
    pw_thread_loop_unlock(serveur_.Boucle());
}

void Flux_pipewire::Changement(void* donnees, pw_stream_state, pw_stream_state etat, const char*) {
    auto* flux = static_cast<Flux_pipewire*>(donnees);
    flux->etat_ = etat;
    if (etat == PW_STREAM_STATE_ERROR || etat == PW_STREAM_STATE_UNCONNECTED) {
        flux->perdu_ = true;
        flux->alerte_();
    }
    pw_thread_loop_signal(flux->serveur_.Boucle(), false);
}

// Gives the cycle what it asks for, from the mixer. The mix's first frame is heard once the
// graph's delay to the sink and the stream's resampler have passed.
void Flux_pipewire::Remplir(void* donnees) {
    auto* flux = static_cast<Flux_pipewire*>(donnees);
    pw_buffer* tampon = pw_stream_dequeue_buffer(flux->flux_);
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
        pw_stream_get_time_n(flux->flux_, &temps, sizeof temps);
        const std::int64_t retard = temps.rate.denom == 0 ? 0
                                                          : temps.delay * frequence_clips *
                                                                temps.rate.num / temps.rate.denom;
        flux->melangeur_.Remplir({static_cast<std::int16_t*>(donnees_tampon.data), nombre},
                                 static_cast<std::size_t>(std::max<std::int64_t>(retard, 0)) +
                                     temps.buffered,
                                 Instant_son());
    }
    donnees_tampon.chunk->offset = 0;
    donnees_tampon.chunk->stride = sizeof(std::int16_t);
    donnees_tampon.chunk->size = static_cast<std::uint32_t>(nombre * sizeof(std::int16_t));
    pw_stream_queue_buffer(flux->flux_, tampon);
}

} // namespace

int Ouvrir_flux_pipewire(const Contexte_flux& contexte, std::unique_ptr<Flux_son>& flux) {
    return Ouvrir_flux_de<Flux_pipewire>(contexte, flux);
}

} // namespace okavire::systeme
