#include "linux/son/flux_pulse.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <thread>
#include <utility>
#include <vector>

#include "linux/son/connexion_pulse.h"

namespace okavire::systeme {
namespace {

using namespace rythme;

constexpr const char* nom_flux = "OKAVIRE";
constexpr const char* role_flux = "a11y";
constexpr std::uint32_t octets_par_trame = sizeof(std::int16_t);
// What the stream asks of its sink while a clip plays: a buffer of 1024 frames (93 ms)
// refilled by quarters; the clip itself is written whole, ahead. The sink's latency follows
// what its streams ask, corked ones included: at rest the stream asks for a long one, so that
// an idle sink wakes seldom.
constexpr std::uint32_t trames_tampon = trames_avant_ecoute;
constexpr std::uint32_t trames_tampon_repos = frequence_clips / 2;
// Room for the longest clip of the voice, reserved ahead so that playing one allocates nothing.
constexpr std::size_t capacite_trames = 16 * 1024;

pa_buffer_attr Tampon(std::uint32_t trames) {
    pa_buffer_attr tampon{};
    tampon.maxlength = static_cast<std::uint32_t>(-1);
    tampon.tlength = trames * octets_par_trame;
    tampon.prebuf = octets_par_trame;
    tampon.minreq = trames / 4 * octets_par_trame;
    tampon.fragsize = static_cast<std::uint32_t>(-1);
    return tampon;
}

const pa_buffer_attr tampon_lecture = Tampon(trames_tampon);
const pa_buffer_attr tampon_repos = Tampon(trames_tampon_repos);

// An operation whose end is not waited for.
void Oublier(pa_operation* operation) {
    if (operation != nullptr) {
        pa_operation_unref(operation);
    }
}

std::size_t Trames_jouees(std::chrono::steady_clock::duration duree) {
    return static_cast<std::size_t>(
        std::chrono::duration_cast<std::chrono::microseconds>(duree).count() * frequence_clips /
        1'000'000);
}

} // namespace

// What the stream's callbacks, on the loop's thread, share with the clip's thread.
struct Flux_pulse::Connexion {
    Connexion_pulse serveur;
    pa_stream* flux = nullptr;
    std::vector<std::int16_t> echantillons;
    // Under the loop's lock.
    pa_stream_state_t etat = PA_STREAM_UNCONNECTED;
    pa_operation* reprise = nullptr; // tells once the stream is uncorked
    pa_operation* vidage = nullptr;  // tells once the clip has been played
    // Read by the clip's thread while it polls, without the lock.
    std::atomic<bool> perdu{false};
    std::atomic<bool> demarre{false}; // the server has uncorked the stream, the clip in place
    std::atomic<bool> vide{false};    // the whole clip has been played
    bool arret = false;

    ~Connexion();
    int Ouvrir();
    void Oublier_reponses();
    static void Changement(pa_stream* flux, void* donnees);
    static void Depart(pa_stream* flux, int succes, void* donnees);
    static void Vide(pa_stream* flux, int succes, void* donnees);
};

Flux_pulse::Connexion::~Connexion() {
    if (flux != nullptr) {
        pa_threaded_mainloop_lock(serveur.Boucle());
        Oublier_reponses();
        pa_stream_disconnect(flux);
        pa_stream_unref(flux);
        pa_threaded_mainloop_unlock(serveur.Boucle());
    }
}

// Under no lock: connects, and connects the stream, corked, to the default sink.
int Flux_pulse::Connexion::Ouvrir() {
    echantillons.reserve(capacite_trames);
    if (const int erreur = serveur.Connecter(); erreur != 0) {
        return erreur;
    }
    pa_threaded_mainloop_lock(serveur.Boucle());
    const pa_sample_spec format{PA_SAMPLE_S16NE, frequence_clips, 1};
    pa_proplist* proprietes = pa_proplist_new();
    pa_proplist_sets(proprietes, PA_PROP_MEDIA_ROLE, role_flux);
    flux = pa_stream_new_with_proplist(serveur.Contexte(), nom_flux, &format, nullptr, proprietes);
    pa_proplist_free(proprietes);
    int erreur = flux == nullptr ? ENOMEM : 0;
    if (erreur == 0) {
        pa_stream_set_state_callback(flux, Changement, this);

        const auto drapeaux =
            static_cast<pa_stream_flags_t>(PA_STREAM_START_CORKED | PA_STREAM_ADJUST_LATENCY);
        if (pa_stream_connect_playback(flux, nullptr, &tampon_repos, drapeaux, nullptr, nullptr) <
            0) {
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

// Under the lock: the answers still waited for will not be.
void Flux_pulse::Connexion::Oublier_reponses() {
    for (pa_operation** operation : {&reprise, &vidage}) {
        if (*operation != nullptr) {
            pa_operation_cancel(*operation);
            pa_operation_unref(std::exchange(*operation, nullptr));
        }
    }
}

void Flux_pulse::Connexion::Changement(pa_stream* flux, void* donnees) {
    auto* connexion = static_cast<Connexion*>(donnees);
    connexion->etat = pa_stream_get_state(flux);
    if (connexion->etat == PA_STREAM_FAILED || connexion->etat == PA_STREAM_TERMINATED) {
        connexion->perdu = true;
    }
    pa_threaded_mainloop_signal(connexion->serveur.Boucle(), 0);
}

void Flux_pulse::Connexion::Depart(pa_stream*, int succes, void* donnees) {
    static_cast<Connexion*>(donnees)->demarre = succes != 0;
}

void Flux_pulse::Connexion::Vide(pa_stream*, int succes, void* donnees) {
    static_cast<Connexion*>(donnees)->vide = succes != 0;
}

int Flux_pulse::Ouvrir(std::unique_ptr<Flux_clips>& flux) {
    auto connexion = std::make_unique<Connexion>();
    if (const int erreur = connexion->Ouvrir(); erreur != 0) {
        return erreur;
    }
    flux.reset(new Flux_pulse(std::move(connexion)));
    return 0;
}

Flux_pulse::Flux_pulse(std::unique_ptr<Connexion> connexion) : connexion_(std::move(connexion)) {}

Flux_pulse::~Flux_pulse() = default;

bool Flux_pulse::Mort() {
    return connexion_->perdu || connexion_->serveur.Perdue();
}

// Between clips the stream is already corked.
bool Flux_pulse::Mettre_au_repos() {
    return !Mort();
}

// The clip is written whole while the stream is corked, then the stream asks for its short
// latency, is uncorked and drained. Once the server has uncorked it, the sink mixes the clip
// from its next block, so that a clip uncorked after it cannot start before it; the drain
// tells once it has all been played.
Ecriture Flux_pulse::Ecrire(std::span<const std::uint8_t> echantillons,
                            const std::function<bool()>& arreter,
                            const std::function<void()>& demarre) {
    Connexion& c = *connexion_;
    if (Mort()) {
        return Ecriture{EIO, 0};
    }
    const std::size_t nombre = echantillons.size();
    c.echantillons.resize(nombre);
    std::ranges::transform(echantillons, c.echantillons.begin(), En_16_bits);
    c.demarre = false;
    c.vide = false;
    c.arret = false;
    pa_threaded_mainloop_lock(c.serveur.Boucle());
    Oublier(pa_stream_set_buffer_attr(c.flux, &tampon_lecture, nullptr, nullptr));
    pa_stream_write(c.flux, c.echantillons.data(), nombre * octets_par_trame, nullptr, 0,
                    PA_SEEK_RELATIVE);
    c.reprise = pa_stream_cork(c.flux, 0, Connexion::Depart, &c);
    c.vidage = pa_stream_drain(c.flux, Connexion::Vide, &c);
    pa_threaded_mainloop_unlock(c.serveur.Boucle());

    const auto debut = std::chrono::steady_clock::now();
    while (!c.demarre && !Mort() && !arreter() &&
           std::chrono::steady_clock::now() < debut + attente_depart) {
        std::this_thread::sleep_for(pas_depart);
    }
    demarre();
    const auto depart = std::chrono::steady_clock::now();
    const auto limite = depart + Duree(nombre) + marge_fin;
    int erreur = 0;
    while (!c.vide && erreur == 0) {
        if (arreter()) {
            c.arret = true;
            break;
        }
        if (Mort()) {
            erreur = EIO;
        } else if (std::chrono::steady_clock::now() > limite) {
            erreur = ETIMEDOUT;
        }
        std::this_thread::sleep_for(pas_lecture);
    }
    const std::size_t joues =
        c.vide ? nombre
               : std::min(nombre, Trames_jouees(std::chrono::steady_clock::now() - depart));
    return Ecriture{erreur, c.demarre ? joues : 0};
}

// The stream is corked again, asks for its long latency at rest, and drops what is left of a
// clip stopped. Answers still waited for are forgotten, so that they cannot tell of the next
// clip.
void Flux_pulse::Finir(bool lacher) {
    Connexion& c = *connexion_;
    pa_threaded_mainloop_lock(c.serveur.Boucle());
    c.Oublier_reponses();
    if (lacher || c.arret || !c.vide) {
        Oublier(pa_stream_flush(c.flux, nullptr, nullptr));
    }
    Oublier(pa_stream_cork(c.flux, 1, nullptr, nullptr));
    Oublier(pa_stream_set_buffer_attr(c.flux, &tampon_repos, nullptr, nullptr));
    pa_threaded_mainloop_unlock(c.serveur.Boucle());
}

} // namespace okavire::systeme
