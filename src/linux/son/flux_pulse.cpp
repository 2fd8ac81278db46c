#include "linux/son/flux_pulse.h"

#include <atomic>
#include <cerrno>

#include "linux/son/connexion_pulse.h"

namespace okavire::systeme {
namespace {

constexpr const char* nom_flux = "OKAVIRE";
constexpr const char* role_flux = "a11y";
constexpr std::uint32_t octets_par_trame = sizeof(std::int16_t);
// What the stream keeps ahead in the server: 256 frames (23 ms) refilled by quarters, which a
// clip written while another plays waits behind.
constexpr std::uint32_t trames_tampon = 256;
constexpr std::uint64_t microsecondes_par_seconde = 1'000'000;

pa_buffer_attr Tampon() {
    pa_buffer_attr tampon{};
    tampon.maxlength = static_cast<std::uint32_t>(-1);
    tampon.tlength = trames_tampon * octets_par_trame;
    tampon.prebuf = octets_par_trame;
    tampon.minreq = trames_tampon / 4 * octets_par_trame;
    tampon.fragsize = static_cast<std::uint32_t>(-1);
    return tampon;
}

// An operation whose end is not waited for.
void Oublier(pa_operation* operation) {
    if (operation != nullptr) {
        pa_operation_unref(operation);
    }
}

} // namespace

// What the stream's callbacks, on the loop's thread, share with the other threads.
struct Flux_pulse::Connexion {
    explicit Connexion(const Contexte_flux& contexte)
        : melangeur(contexte.melangeur), alerte(contexte.alerte) {}
    ~Connexion();
    int Ouvrir();
    void Donner(std::size_t octets);
    static void Changement(pa_stream* flux, void* donnees);
    static void Demande(pa_stream* flux, std::size_t octets, void* donnees);
    static void Reveil(pa_mainloop_api* api, pa_defer_event* evenement, void* donnees);

    Melangeur& melangeur;
    const std::function<void()> alerte;
    Connexion_pulse serveur;
    pa_stream* flux = nullptr;
    pa_defer_event* reveil = nullptr; // enabled to wake the stream from the loop's thread
    // Under the loop's lock.
    pa_stream_state_t etat = PA_STREAM_UNCONNECTED;
    bool repos = true; // corked: what the server asks for is given at the wake
    std::atomic<bool> perdu{false};
};

Flux_pulse::Connexion::~Connexion() {
    if (flux != nullptr) {
        pa_threaded_mainloop_lock(serveur.Boucle());
        if (reveil != nullptr) {
            pa_threaded_mainloop_get_api(serveur.Boucle())->defer_free(reveil);
        }
        pa_stream_disconnect(flux);
        pa_stream_unref(flux);
        pa_threaded_mainloop_unlock(serveur.Boucle());
    }
}

// Under no lock: connects, and connects the stream, corked, to the default sink.
int Flux_pulse::Connexion::Ouvrir() {
    if (const int erreur = serveur.Connecter(); erreur != 0) {
        return erreur;
    }
    pa_threaded_mainloop_lock(serveur.Boucle());
    const pa_sample_spec format{PA_SAMPLE_S16NE, frequence_clips, 1};
    pa_proplist* proprietes = pa_proplist_new();
    pa_proplist_sets(proprietes, PA_PROP_MEDIA_ROLE, role_flux);
    flux = pa_stream_new_with_proplist(serveur.Contexte(), nom_flux, &format, nullptr, proprietes);
    pa_proplist_free(proprietes);
    pa_mainloop_api* api = pa_threaded_mainloop_get_api(serveur.Boucle());
    reveil = api->defer_new(api, Reveil, this);
    int erreur = flux == nullptr || reveil == nullptr ? ENOMEM : 0;
    if (erreur == 0) {
        api->defer_enable(reveil, 0);
        pa_stream_set_state_callback(flux, Changement, this);
        pa_stream_set_write_callback(flux, Demande, this);
        const pa_buffer_attr tampon = Tampon();
        const auto drapeaux = static_cast<pa_stream_flags_t>(
            PA_STREAM_START_CORKED | PA_STREAM_ADJUST_LATENCY | PA_STREAM_INTERPOLATE_TIMING |
            PA_STREAM_AUTO_TIMING_UPDATE);
        if (pa_stream_connect_playback(flux, nullptr, &tampon, drapeaux, nullptr, nullptr) < 0) {
            erreur = EIO;
        } else if (!serveur.Attendre([this] { return etat == PA_STREAM_READY || perdu; },
                                     Connexion_pulse::borne_reponse)) {
            erreur = serveur.Perdue() ? EPIPE : ETIMEDOUT;
        } else if (perdu) {
            erreur = EIO;
        }
    }
    pa_threaded_mainloop_unlock(serveur.Boucle());
    return erreur;
}

// Under the loop's lock: the mix, written where the server lends its memory. Its first frame is
// heard once what the stream already holds, and the sink's own latency, have passed.
void Flux_pulse::Connexion::Donner(std::size_t octets) {
    void* donnees = nullptr;
    if (octets == 0 || pa_stream_begin_write(flux, &donnees, &octets) < 0 || donnees == nullptr) {
        return;
    }
    pa_usec_t latence = 0;
    int negative = 0;
    if (pa_stream_get_latency(flux, &latence, &negative) < 0 || negative != 0) {
        latence = 0;
    }
    const std::size_t trames = octets / octets_par_trame;
    melangeur.Remplir({static_cast<std::int16_t*>(donnees), trames},
                      latence * frequence_clips / microsecondes_par_seconde, Instant_son());
    pa_stream_write(flux, donnees, trames * octets_par_trame, nullptr, 0, PA_SEEK_RELATIVE);
}

void Flux_pulse::Connexion::Changement(pa_stream* flux, void* donnees) {
    auto* connexion = static_cast<Connexion*>(donnees);
    connexion->etat = pa_stream_get_state(flux);
    if (connexion->etat == PA_STREAM_FAILED || connexion->etat == PA_STREAM_TERMINATED) {
        connexion->perdu = true;
        connexion->alerte();
    }
    pa_threaded_mainloop_signal(connexion->serveur.Boucle(), 0);
}

void Flux_pulse::Connexion::Demande(pa_stream*, std::size_t octets, void* donnees) {
    auto* connexion = static_cast<Connexion*>(donnees);
    if (!connexion->repos) {
        connexion->Donner(octets);
    }
}

// On the loop's thread: the buffer is filled while still corked, so that the mix starts from
// its first frame at the sink's next block.
void Flux_pulse::Connexion::Reveil(pa_mainloop_api* api, pa_defer_event* evenement, void* donnees) {
    auto* connexion = static_cast<Connexion*>(donnees);
    api->defer_enable(evenement, 0);
    connexion->repos = false;
    const std::size_t place = pa_stream_writable_size(connexion->flux);
    if (place != static_cast<std::size_t>(-1)) {
        connexion->Donner(place);
    }
    Oublier(pa_stream_cork(connexion->flux, 0, nullptr, nullptr));
}

int Flux_pulse::Ouvrir(const Contexte_flux& contexte, std::unique_ptr<Flux_son>& flux) {
    auto connexion = std::make_unique<Connexion>(contexte);
    if (const int erreur = connexion->Ouvrir(); erreur != 0) {
        return erreur;
    }
    flux.reset(new Flux_pulse(std::move(connexion)));
    return 0;
}

Flux_pulse::Flux_pulse(std::unique_ptr<Connexion> connexion) : connexion_(std::move(connexion)) {}

Flux_pulse::~Flux_pulse() = default;

bool Flux_pulse::Perdu() {
    return connexion_->perdu || connexion_->serveur.Perdue();
}

void Flux_pulse::Activer() {
    Connexion& c = *connexion_;
    pa_threaded_mainloop_lock(c.serveur.Boucle());
    pa_threaded_mainloop_get_api(c.serveur.Boucle())->defer_enable(c.reveil, 1);
    pa_threaded_mainloop_unlock(c.serveur.Boucle());
}

// Corked, and emptied of the silence it held, which would delay the next clip.
void Flux_pulse::Reposer() {
    Connexion& c = *connexion_;
    pa_threaded_mainloop_lock(c.serveur.Boucle());
    c.repos = true;
    Oublier(pa_stream_cork(c.flux, 1, nullptr, nullptr));
    Oublier(pa_stream_flush(c.flux, nullptr, nullptr));
    pa_threaded_mainloop_unlock(c.serveur.Boucle());
}

} // namespace okavire::systeme
