#include "linux/son/sortie_son.h"

#include <sys/types.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

#include "linux/son/temps_reel.h"

namespace okavire::systeme {
namespace {

using Horloge = std::chrono::steady_clock;

// The longest the thread sleeps: an alert may come while it makes up its mind (see Alerter).
constexpr std::chrono::milliseconds sommeil_max{250};
// How long the stream's closing is waited for when the device goes.
constexpr std::chrono::seconds attente_fermeture{2};

} // namespace

std::int64_t Instant_son() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Horloge::now().time_since_epoch())
        .count();
}

struct Sortie_son::Etat {
    enum class Phase { fermee, ouverture, ouverte, refusee };

    explicit Etat(Ouvreur_flux ouvreur_flux) : ouvreur(std::move(ouvreur_flux)) {}

    void Lancer(const std::shared_ptr<Etat>& soi);
    void Servir();
    void Ouvrir(std::unique_lock<std::mutex>& verrou);
    void Perdre(std::unique_lock<std::mutex>& verrou, int erreur_perte);
    bool Muet() const;
    void Surveiller(std::unique_lock<std::mutex>& verrou);
    void Activer();
    void Devancer();
    Horloge::time_point Prochain_reveil() const;
    // From the stream's own thread, which may hold its loop's lock while this lock is held and
    // that one asked: it takes no lock, and the thread's sleep is bounded instead.
    void Alerter() {
        alerte = true;
        signal.notify_all();
    }

    const Ouvreur_flux ouvreur;
    Melangeur melangeur;
    Temps_reel temps_reel;
    std::mutex mutex;
    std::condition_variable signal;
    std::atomic<bool> alerte{false};
    // Under the lock.
    std::unique_ptr<Flux_son> flux;
    Phase phase = Phase::fermee;
    int erreur = 0;
    Horloge::time_point debut_ouverture;
    Horloge::time_point dernier_son;
    Horloge::time_point activation;
    bool actif = false;
    bool essai_demande = false;
    bool fil_lance = false;
    bool arret = false;
    bool fini = false;
    pid_t fil_temps_reel = 0;
};

void Sortie_son::Etat::Lancer(const std::shared_ptr<Etat>& soi) {
    if (fil_lance) {
        return;
    }
    try {
        std::thread([soi] { soi->Servir(); }).detach();
        fil_lance = true;
    } catch (const std::system_error&) {
        phase = Phase::refusee;
        erreur = EAGAIN;
    }
}

void Sortie_son::Etat::Servir() {
    std::unique_lock verrou(mutex);
    while (!arret) {
        if (phase != Phase::ouverte && phase != Phase::ouverture && essai_demande) {
            Ouvrir(verrou);
            continue;
        }
        if (phase == Phase::ouverte) {
            if (flux->Perdu() || Muet()) {
                Perdre(verrou, flux->Perdu() ? EPIPE : ETIMEDOUT);
                continue;
            }
            Surveiller(verrou);
        }
        alerte = false;
        signal.wait_until(verrou, std::min(Prochain_reveil(), Horloge::now() + sommeil_max),
                          [this] { return arret || essai_demande || alerte; });
    }
    auto dernier = std::move(flux);
    verrou.unlock();
    dernier.reset();
    melangeur.Abandonner();
    verrou.lock();
    fini = true;
    signal.notify_all();
}

// The open may wait on the server: the lock is let go meanwhile.
void Sortie_son::Etat::Ouvrir(std::unique_lock<std::mutex>& verrou) {
    phase = Phase::ouverture;
    essai_demande = false;
    debut_ouverture = Horloge::now();
    verrou.unlock();
    std::unique_ptr<Flux_son> ouvert;
    const int resultat = ouvreur(Contexte_flux{melangeur, [this] { Alerter(); }}, ouvert);
    verrou.lock();
    if (resultat == 0) {
        flux = std::move(ouvert);
        phase = Phase::ouverte;
        actif = false;
    } else {
        phase = Phase::refusee;
        erreur = resultat;
    }
    signal.notify_all();
}

// The stream is gone, or its server no longer answers: what it played is over. A new one is
// opened for the next clip, on the server as it is then: one opened as soon as a server is back
// may find it still without its sink.
void Sortie_son::Etat::Perdre(std::unique_lock<std::mutex>& verrou, int erreur_perte) {
    auto perdu = std::move(flux);
    phase = Phase::refusee;
    erreur = erreur_perte;
    actif = false;
    verrou.unlock();
    perdu.reset();
    melangeur.Abandonner();
    verrou.lock();
}

// Clips wait, and the stream has not asked for samples for too long.
bool Sortie_son::Etat::Muet() const {
    if (!actif || melangeur.Clips_en_cours() == 0) {
        return false;
    }
    const std::int64_t dernier = melangeur.Dernier_remplissage();
    const auto borne = std::chrono::duration_cast<std::chrono::nanoseconds>(borne_silence).count();
    const std::int64_t depuis_activation =
        std::chrono::duration_cast<std::chrono::nanoseconds>(Horloge::now() - activation).count();
    return depuis_activation > borne && Instant_son() - dernier > borne;
}

void Sortie_son::Etat::Activer() {
    if (!actif) {
        flux->Activer();
        actif = true;
        activation = Horloge::now();
    }
    dernier_son = Horloge::now();
}

void Sortie_son::Etat::Devancer() {
    if (actif) {
        flux->Devancer();
    } else {
        Activer();
    }
}

// The clips heard are marked done; the stream rests once idle, where it may, and stays active
// beside another program's; the thread that calls the mixer gets its real-time scheduling.
void Sortie_son::Etat::Surveiller(std::unique_lock<std::mutex>& verrou) {
    melangeur.Relever(Instant_son());
    const auto maintenant = Horloge::now();
    if (melangeur.Clips_en_cours() > 0) {
        dernier_son = maintenant;
    }
    const bool repos_permis = flux->Repos_permis();
    if (actif && repos_permis && maintenant >= dernier_son + actif_apres_clip) {
        flux->Reposer();
        actif = false;
    } else if (!actif && !repos_permis) {
        Activer();
    }
    if (const pid_t fil = melangeur.Fil_remplissage(); fil != 0 && fil != fil_temps_reel) {
        fil_temps_reel = fil;
        verrou.unlock();
        temps_reel.Passer_en_temps_reel(fil);
        verrou.lock();
    }
}

Horloge::time_point Sortie_son::Etat::Prochain_reveil() const {
    if (phase != Phase::ouverte) {
        return Horloge::time_point::max();
    }
    if (melangeur.Clips_en_cours() > 0) {
        return Horloge::now() + pas_courrier;
    }
    return actif ? dernier_son + actif_apres_clip : Horloge::time_point::max();
}

Sortie_son::Sortie_son(Ouvreur_flux ouvreur) : etat_(std::make_shared<Etat>(std::move(ouvreur))) {}

Sortie_son::~Sortie_son() {
    std::unique_lock verrou(etat_->mutex);
    if (!etat_->fil_lance) {
        return;
    }
    etat_->arret = true;
    etat_->signal.notify_all();
    etat_->signal.wait_for(verrou, attente_fermeture, [this] { return etat_->fini; });
}

void Sortie_son::Ouvrir_d_avance() {
    const std::lock_guard verrou(etat_->mutex);
    etat_->Lancer(etat_);
    if (etat_->phase == Etat::Phase::fermee || etat_->phase == Etat::Phase::refusee) {
        etat_->essai_demande = true;
        etat_->signal.notify_all();
    }
}

// An open that has already taken the bound is not waited for again: a server that does not
// answer holds one key at most.
Resultat_wave Sortie_son::Attendre_flux(std::chrono::milliseconds borne) {
    using Phase = Etat::Phase;
    std::unique_lock verrou(etat_->mutex);
    Etat& etat = *etat_;
    etat.Lancer(etat_);
    if (etat.phase == Phase::ouverte && !etat.flux->Perdu()) {
        return 0;
    }
    if (etat.phase != Phase::ouverture) {
        etat.essai_demande = true;
        etat.signal.notify_all();
    }
    const auto debut = etat.phase == Phase::ouverture ? etat.debut_ouverture : Horloge::now();
    etat.signal.wait_until(verrou, debut + borne, [&] {
        return etat.arret || (!etat.essai_demande && etat.phase != Phase::ouverture);
    });
    switch (etat.phase) {
    case Phase::ouverte:
        return 0;
    case Phase::refusee:
        return static_cast<Resultat_wave>(etat.erreur);
    default:
        return ETIMEDOUT;
    }
}

void Sortie_son::Reveiller() {
    const std::lock_guard verrou(etat_->mutex);
    if (etat_->phase == Etat::Phase::ouverte) {
        etat_->Devancer();
    }
    etat_->signal.notify_all();
}

Melangeur& Sortie_son::Melange() {
    return etat_->melangeur;
}

} // namespace okavire::systeme
