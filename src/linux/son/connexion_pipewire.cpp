/*
 * Connects to the PipeWire server on a dedicated loop thread and finds out whether it offers an
 * audio sink. The connection has to succeed first; the search then runs with the loop's lock held
 * and waits while the static callbacks, called on the loop thread, set flags in the object and
 * signal the loop. Teardown copes with a connection that stopped at any step.
 */
#include "linux/son/connexion_pipewire.h"

#include <spa/param/audio/format-utils.h>

#include <cerrno>
#include <cstring>
#include <mutex>

namespace okavire::systeme {
namespace {

constexpr const char* classe_sortie = "Audio/Sink";
// The plain clients' configuration, without PipeWire's real-time module: the stream's data
// thread gets the editor's own real-time priority and bounds, as the other routes' threads do
// (see Sortie_son).
constexpr const char* configuration = "client.conf";

void Initialiser_pipewire() {
    static std::once_flag fait;
    std::call_once(fait, [] { pw_init(nullptr, nullptr); });
}

} // namespace

// The result points into the memory behind `constructeur`, so that buffer must outlive its use.
const spa_pod* Format_mono(spa_pod_builder& constructeur, spa_audio_format format,
                           std::uint32_t taux) {
    spa_audio_info_raw description{};
    description.format = format;
    description.channels = 1;
    description.rate = taux;
    description.position[0] = SPA_AUDIO_CHANNEL_MONO;
    return spa_format_audio_raw_build(&constructeur, SPA_PARAM_EnumFormat, &description);
}

Connexion_pipewire::Connexion_pipewire() {
    Initialiser_pipewire();
}

Connexion_pipewire::~Connexion_pipewire() {
    if (boucle_ == nullptr) {
        return;
    }
    if (coeur_ != nullptr) {
        // The loop thread is still running here, so the core is disconnected under the lock.
        pw_thread_loop_lock(boucle_);
        pw_core_disconnect(coeur_);
        pw_thread_loop_unlock(boucle_);
    }
    // Called without the lock: stopping joins the loop thread, which needs the lock to finish. The
    // context goes next, while the loop it was made on still exists.
    pw_thread_loop_stop(boucle_);
    if (contexte_ != nullptr) {
        pw_context_destroy(contexte_);
    }
    pw_thread_loop_destroy(boucle_);
}

int Connexion_pipewire::Connecter() {
    boucle_ = pw_thread_loop_new("okavire-son", nullptr);
    if (boucle_ == nullptr) {
        return errno != 0 ? errno : ENOMEM;
    }
    contexte_ = pw_context_new(pw_thread_loop_get_loop(boucle_),
                               pw_properties_new(PW_KEY_CONFIG_NAME, configuration, nullptr), 0);
    if (contexte_ == nullptr || pw_thread_loop_start(boucle_) < 0) {
        return errno != 0 ? errno : ENOMEM;
    }
    pw_thread_loop_lock(boucle_);
    coeur_ = pw_context_connect(contexte_, nullptr, 0);
    // The fallback keeps a failure from being returned as 0, which callers take for success.
    const int erreur = coeur_ == nullptr ? (errno != 0 ? errno : ECONNREFUSED) : 0;
    if (coeur_ != nullptr) {
        static const pw_core_events evenements = [] {
            pw_core_events e{};
            e.version = PW_VERSION_CORE_EVENTS;
            e.done = Fait;
            e.error = Erreur;
            return e;
        }();
        // Added before the lock is released, so that no event of the core is dispatched unheard.
        pw_core_add_listener(coeur_, &ecoute_coeur_, &evenements, this);
    }
    pw_thread_loop_unlock(boucle_);
    return erreur;
}

// The server lists its objects to a new registry, then answers the sync asked after.
int Connexion_pipewire::Chercher_sortie() {
    static const pw_registry_events evenements = [] {
        pw_registry_events e{};
        e.version = PW_VERSION_REGISTRY_EVENTS;
        e.global = Objet;
        return e;
    }();
    auto* registre = pw_core_get_registry(coeur_, PW_VERSION_REGISTRY, 0);
    if (registre == nullptr) {
        return ENOMEM;
    }
    spa_hook ecoute{};
    pw_registry_add_listener(registre, &ecoute, &evenements, this);
    synchronisee_ = false;
    // The server answers in order, so the objects listed for the registry arrive before this
    // answer. The lock is held until the wait, so `Fait` cannot run before the awaited number is
    // stored.
    sequence_attendue_ = pw_core_sync(coeur_, PW_ID_CORE, 0);
    const bool reponse = Attendre([this] { return synchronisee_; }, borne_reponse);
    // `ecoute` lives on this stack frame, so the proxy that refers to it must go before any
    // return.
    pw_proxy_destroy(reinterpret_cast<pw_proxy*>(registre));
    if (!reponse) {
        // A lost connection also ends the wait, before its bound, and gives EPIPE.
        return perdue_ ? EPIPE : ETIMEDOUT;
    }
    return sortie_trouvee_ ? 0 : ENODEV;
}

void Connexion_pipewire::Erreur(void* donnees, std::uint32_t id, int, int resultat, const char*) {
    auto* connexion = static_cast<Connexion_pipewire*>(donnees);
    // Errors on other objects, or with other codes, leave the connection in use.
    if (id == PW_ID_CORE && resultat == -EPIPE) {
        connexion->perdue_ = true;
        pw_thread_loop_signal(connexion->boucle_, false);
    }
}

void Connexion_pipewire::Fait(void* donnees, std::uint32_t id, int sequence) {
    auto* connexion = static_cast<Connexion_pipewire*>(donnees);
    if (id == PW_ID_CORE && sequence == connexion->sequence_attendue_) {
        connexion->synchronisee_ = true;
        pw_thread_loop_signal(connexion->boucle_, false);
    }
}

void Connexion_pipewire::Objet(void* donnees, std::uint32_t, std::uint32_t, const char* type,
                               std::uint32_t, const spa_dict* proprietes) {
    auto* connexion = static_cast<Connexion_pipewire*>(donnees);
    if (std::strcmp(type, PW_TYPE_INTERFACE_Node) != 0 || proprietes == nullptr) {
        return;
    }
    const char* classe = spa_dict_lookup(proprietes, PW_KEY_MEDIA_CLASS);
    if (classe != nullptr && std::strcmp(classe, classe_sortie) == 0) {
        // No signal is needed: the waiting thread wakes on the sync's answer.
        connexion->sortie_trouvee_ = true;
    }
}

} // namespace okavire::systeme
