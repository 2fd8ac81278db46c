#include <algorithm>
#include <atomic>
#include <cerrno>

#include "linux/son/choix_flux.h"
#include "linux/son/connexion_pulse.h"

namespace okavire::systeme {
namespace {

constexpr const char* nom_flux = "OKAVIRE";
constexpr const char* role_flux = "a11y";
constexpr std::uint32_t octets_par_trame = sizeof(std::int16_t);
// What the stream keeps ahead in the server while active: 256 frames (23 ms) refilled by
// quarters, which a clip written while another plays waits behind. The sink's latency follows
// what its streams ask, corked ones included: at rest the stream asks for a long one, so that
// an idle sink wakes seldom.
constexpr std::uint32_t trames_tampon = 256;
constexpr std::uint32_t trames_tampon_repos = frequence_clips / 2;
constexpr std::uint64_t microsecondes_par_seconde = 1'000'000;
constexpr std::int64_t nanosecondes_par_seconde = 1'000'000'000;

pa_buffer_attr Tampon(std::uint32_t trames) {
    pa_buffer_attr tampon{};
    tampon.maxlength = static_cast<std::uint32_t>(-1);
    tampon.tlength = trames * octets_par_trame;
    tampon.prebuf = octets_par_trame;
    tampon.minreq = trames / 4 * octets_par_trame;
    tampon.fragsize = static_cast<std::uint32_t>(-1);
    return tampon;
}

const pa_buffer_attr tampon_actif = Tampon(trames_tampon);
const pa_buffer_attr tampon_repos = Tampon(trames_tampon_repos);

// An operation whose end is not waited for.
void Oublier(pa_operation* operation) {
    if (operation != nullptr) {
        pa_operation_unref(operation);
    }
}

// The write callback runs on the connection's loop thread, asking for what the server's buffer
// has room for. At rest the stream is corked and empty: the server mixes nothing for it, and its
// sink idles, then suspends. It is woken with its buffer filled at once, then uncorked: the
// server mixes it from its next block.
class Flux_pulse : public Flux_son {
  public:
    explicit Flux_pulse(const Contexte_flux& contexte)
        : melangeur_(contexte.melangeur), alerte_(contexte.alerte) {}
    ~Flux_pulse() override;
    Flux_pulse(const Flux_pulse&) = delete;
    Flux_pulse& operator=(const Flux_pulse&) = delete;

    int Ouvrir();
    bool Perdu() override { return perdu_ || serveur_.Perdue(); }
    void Activer() override;
    void Devancer() override { Activer(); }
    void Reposer() override;
    bool Repos_permis() override { return true; }

  private:
    int Connecter();
    void Donner(std::size_t octets);
    static void Changement(pa_stream* flux, void* donnees);
    static void Demande(pa_stream* flux, std::size_t octets, void* donnees);
    static void Reveil(pa_mainloop_api* api, pa_defer_event* evenement, void* donnees);

    Melangeur& melangeur_;
    const std::function<void()> alerte_;
    Connexion_pulse serveur_;
    pa_stream* flux_ = nullptr;
    pa_defer_event* reveil_ = nullptr; // enabled to wake the stream from the loop's thread
    // Under the loop's lock.
    pa_stream_state_t etat_ = PA_STREAM_UNCONNECTED;
    bool repos_ = true;                // corked: what the server asks for is given at the wake
    std::uint64_t trames_ecrites_ = 0; // since the buffer was last emptied
    std::int64_t instant_reveil_ = 0;
    bool latence_connue_ = false; // else nothing is dropped: the last clip may still play
    std::atomic<bool> perdu_{false};
};

Flux_pulse::~Flux_pulse() {
    if (serveur_.Boucle() == nullptr) {
        return;
    }
    pa_threaded_mainloop_lock(serveur_.Boucle());
    if (reveil_ != nullptr) {
        pa_threaded_mainloop_get_api(serveur_.Boucle())->defer_free(reveil_);
    }
    if (flux_ != nullptr) {
        pa_stream_disconnect(flux_);
        pa_stream_unref(flux_);
    }
    pa_threaded_mainloop_unlock(serveur_.Boucle());
}

// Under no lock: connects, and connects the stream, corked, to the default sink.
int Flux_pulse::Ouvrir() {
    if (const int erreur = serveur_.Connecter(); erreur != 0) {
        return erreur;
    }
    pa_threaded_mainloop_lock(serveur_.Boucle());
    const pa_sample_spec format{PA_SAMPLE_S16NE, frequence_clips, 1};
    pa_proplist* proprietes = pa_proplist_new();
    pa_proplist_sets(proprietes, PA_PROP_MEDIA_ROLE, role_flux);
    flux_ =
        pa_stream_new_with_proplist(serveur_.Contexte(), nom_flux, &format, nullptr, proprietes);
    pa_proplist_free(proprietes);
    pa_mainloop_api* api = pa_threaded_mainloop_get_api(serveur_.Boucle());
    reveil_ = api->defer_new(api, Reveil, this);
    const int erreur = flux_ == nullptr || reveil_ == nullptr ? ENOMEM : Connecter();
    pa_threaded_mainloop_unlock(serveur_.Boucle());
    return erreur;
}

// Under the lock.
int Flux_pulse::Connecter() {
    pa_threaded_mainloop_get_api(serveur_.Boucle())->defer_enable(reveil_, 0);
    pa_stream_set_state_callback(flux_, Changement, this);
    pa_stream_set_write_callback(flux_, Demande, this);
    const auto drapeaux =
        static_cast<pa_stream_flags_t>(PA_STREAM_START_CORKED | PA_STREAM_ADJUST_LATENCY |
                                       PA_STREAM_INTERPOLATE_TIMING | PA_STREAM_AUTO_TIMING_UPDATE);
    if (pa_stream_connect_playback(flux_, nullptr, &tampon_repos, drapeaux, nullptr, nullptr) < 0) {
        return EIO;
    }
    if (!serveur_.Attendre([this] { return etat_ == PA_STREAM_READY || perdu_; },
                           Connexion_pulse::borne_reponse)) {
        return serveur_.Perdue() ? EPIPE : ETIMEDOUT;
    }
    return perdu_ ? EIO : 0;
}

// Under the loop's lock: the mix, written where the server lends its memory. Its first frame is
// heard once what the stream already holds, and the sink's own latency, have passed.
void Flux_pulse::Donner(std::size_t octets) {
    void* donnees = nullptr;
    if (octets == 0 || pa_stream_begin_write(flux_, &donnees, &octets) < 0 || donnees == nullptr) {
        return;
    }
    const std::int64_t instant = Instant_son();
    pa_usec_t latence = 0;
    int negative = 0;
    std::int64_t retard = 0;
    latence_connue_ = pa_stream_get_latency(flux_, &latence, &negative) == 0 && negative == 0;
    if (latence_connue_) {
        retard = static_cast<std::int64_t>(latence * frequence_clips / microsecondes_par_seconde);
    } else {
        // Before the server's first timing report: what was written since the wake and has
        // not had the time to play yet, the sink's own latency unknown.
        retard = static_cast<std::int64_t>(trames_ecrites_) -
                 (instant - instant_reveil_) * frequence_clips / nanosecondes_par_seconde;
    }
    const std::size_t trames = octets / octets_par_trame;
    melangeur_.Remplir({static_cast<std::int16_t*>(donnees), trames},
                       static_cast<std::size_t>(std::max<std::int64_t>(retard, 0)), instant);
    trames_ecrites_ += trames;
    pa_stream_write(flux_, donnees, trames * octets_par_trame, nullptr, 0, PA_SEEK_RELATIVE);
}

void Flux_pulse::Changement(pa_stream* flux, void* donnees) {
    auto* soi = static_cast<Flux_pulse*>(donnees);
    soi->etat_ = pa_stream_get_state(flux);
    if (soi->etat_ == PA_STREAM_FAILED || soi->etat_ == PA_STREAM_TERMINATED) {
        soi->perdu_ = true;
        soi->alerte_();
    }
    pa_threaded_mainloop_signal(soi->serveur_.Boucle(), 0);
}

void Flux_pulse::Demande(pa_stream*, std::size_t octets, void* donnees) {
    auto* soi = static_cast<Flux_pulse*>(donnees);
    if (!soi->repos_) {
        soi->Donner(octets);
    }
}

// On the loop's thread: the buffer is filled while still corked, so that the mix starts from
// its first frame at the sink's next block. The stream holds a buffer's length ahead, kept at
// rest: if that is only silence, it is dropped, and the new clip starts at once.
void Flux_pulse::Reveil(pa_mainloop_api* api, pa_defer_event* evenement, void* donnees) {
    auto* soi = static_cast<Flux_pulse*>(donnees);
    api->defer_enable(evenement, 0);
    if (soi->repos_) {
        Oublier(pa_stream_set_buffer_attr(soi->flux_, &tampon_actif, nullptr, nullptr));
    }
    if (soi->repos_ || (soi->latence_connue_ && soi->melangeur_.Rien_a_entendre(Instant_son()))) {
        Oublier(pa_stream_flush(soi->flux_, nullptr, nullptr));
        soi->trames_ecrites_ = 0;
        soi->instant_reveil_ = Instant_son();
    }
    soi->repos_ = false;
    if (const std::size_t place = pa_stream_writable_size(soi->flux_);
        place != static_cast<std::size_t>(-1)) {
        soi->Donner(place);
    }
    Oublier(pa_stream_cork(soi->flux_, 0, nullptr, nullptr));
}

void Flux_pulse::Activer() {
    pa_threaded_mainloop_lock(serveur_.Boucle());
    pa_threaded_mainloop_get_api(serveur_.Boucle())->defer_enable(reveil_, 1);
    pa_threaded_mainloop_unlock(serveur_.Boucle());
}

void Flux_pulse::Reposer() {
    pa_threaded_mainloop_lock(serveur_.Boucle());
    repos_ = true;
    Oublier(pa_stream_cork(flux_, 1, nullptr, nullptr));
    Oublier(pa_stream_set_buffer_attr(flux_, &tampon_repos, nullptr, nullptr));
    pa_threaded_mainloop_unlock(serveur_.Boucle());
}

} // namespace

int Ouvrir_flux_pulse(const Contexte_flux& contexte, std::unique_ptr<Flux_son>& flux) {
    return Ouvrir_flux_de<Flux_pulse>(contexte, flux);
}

} // namespace okavire::systeme
