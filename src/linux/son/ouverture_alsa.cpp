#include "linux/son/ouverture_alsa.h"

#include <algorithm>
#include <cerrno>
#include <utility>

namespace okavire::systeme {
namespace {

// False when the server does not take the stream (yet): the PCM is left closed.
bool Rouvrir_pcm(Pcm& pcm) {
    pcm.reset();
    return Ouvrir_pcm_clips(pcm) == 0;
}

} // namespace

Ouverture_alsa::Ouverture_alsa(std::shared_ptr<Suivi_son> suivi) : suivi_(std::move(suivi)) {
    clip_.reserve(capacite_clip);
}

bool Ouverture_alsa::Lancer(Fils_son& fils, std::chrono::milliseconds differe) {
    return fils.Lancer([soi = shared_from_this(), differe] {
        if (soi->Attendre_son_tour(differe)) {
            soi->Travailler();
        }
    });
}

Resultat_wave Ouverture_alsa::Attendre_ouverture(std::chrono::steady_clock::time_point limite) {
    std::unique_lock verrou(mutex_);
    reclamee_ = true; // a spare still biding its time opens at once
    signal_.notify_all();
    signal_.wait_until(verrou, limite, [&] { return etape_ != Etape::ouverture; });
    if (etape_ == Etape::ouverture) {
        etape_ = Etape::abandonnee;
        suivi_->Abandonner_ouverture();
        return ETIMEDOUT;
    }
    return static_cast<Resultat_wave>(resultat_ouverture_);
}

bool Ouverture_alsa::Prete() {
    const std::lock_guard verrou(mutex_);
    return etape_ == Etape::ouverte;
}

bool Ouverture_alsa::Refusee() {
    const std::lock_guard verrou(mutex_);
    return etape_ == Etape::refusee;
}

Resultat_wave Ouverture_alsa::Preparer(Entete_wave& entete) {
    const std::lock_guard verrou(mutex_);
    if (entete_ != nullptr && entete_ != &entete) {
        return EBUSY; // one buffer at a time per opening
    }
    entete_ = &entete;
    entete.drapeaux.fetch_or(Entete_wave::prepare);
    return 0;
}

Resultat_wave Ouverture_alsa::Ecrire(Entete_wave& entete) {
    bool confie = false;
    const Resultat_wave resultat = Confier(entete, confie);
    // Woken after the lock is let go, the thread takes the clip without waiting for it.
    if (confie) {
        signal_.notify_all();
    }
    return resultat;
}

Resultat_wave Ouverture_alsa::Confier(Entete_wave& entete, bool& confie) {
    const std::lock_guard verrou(mutex_);
    if (entete_ != &entete || (entete.drapeaux.load() & Entete_wave::prepare) == 0) {
        return EINVAL;
    }
    if (Clip_ecrit()) {
        return EBUSY;
    }
    entete.drapeaux.fetch_and(~Entete_wave::fait);
    if (entete.longueur == 0) {
        entete.drapeaux.fetch_or(Entete_wave::fait);
        return 0;
    }
    clip_.assign(entete.donnees, entete.donnees + entete.longueur);
    numero_clip_ = suivi_->Numeroter_clip();
    clip_en_attente_ = true;
    arret_ = false;
    suivi_->Commencer_clip();
    confie = true;
    return 0;
}

void Ouverture_alsa::Reinitialiser() {
    const std::lock_guard verrou(mutex_);
    if (Clip_ecrit() && entete_ != nullptr) {
        entete_->drapeaux.fetch_or(Entete_wave::fait);
    }
    arret_ = true;
    Lacher_clip_en_attente();
}

Resultat_wave Ouverture_alsa::Retirer(Entete_wave& entete) {
    const std::lock_guard verrou(mutex_);
    if (entete_ != &entete) {
        return EINVAL;
    }
    entete_ = nullptr;
    entete.drapeaux.fetch_and(~Entete_wave::prepare);
    return 0;
}

void Ouverture_alsa::Fermer() {
    const std::lock_guard verrou(mutex_);
    fermee_ = true;
    arret_ = true;
    entete_ = nullptr;
    Lacher_clip_en_attente();
    signal_.notify_all();
}

bool Ouverture_alsa::Rendre() {
    const std::lock_guard verrou(mutex_);
    if (fermee_ || etape_ != Etape::ouverte || !retour_permis_ || Clip_ecrit()) {
        return false;
    }
    entete_ = nullptr;
    reclamee_ = false;
    rendue_ = true;
    signal_.notify_all();
    return true;
}

// Under the lock: a clip written but not taken by the thread yet will never be heard.
void Ouverture_alsa::Lacher_clip_en_attente() {
    if (!clip_en_attente_) {
        return;
    }
    clip_en_attente_ = false;
    clip_.clear();
    suivi_->Clip_parti(numero_clip_);
    suivi_->Finir_clip();
}

// False when closed meanwhile: nothing is opened then.
bool Ouverture_alsa::Attendre_son_tour(std::chrono::milliseconds differe) {
    std::unique_lock verrou(mutex_);
    signal_.wait_for(verrou, differe, [&] { return fermee_ || reclamee_; });
    return !fermee_;
}

// A spare left unclaimed rests: its PCM closes, and opens again once a clip claims it. One
// whose server has gone away opens again at once, on the server that may be back.
void Ouverture_alsa::Travailler() {
    Fin fin = Fin::fermee;
    do {
        Pcm pcm;
        if (!Annoncer_ouverture(Ouvrir_pcm_clips(pcm))) {
            return; // the PCM, if any, closes here, off the window's thread
        }
        fin = Servir_clips(pcm);
    } while (fin == Fin::flux_perdu || (fin == Fin::repos && Attendre_reclamation()));
}

// Plays what is written until the opening is closed. Unclaimed, the stream is checked every
// `periode_verification`, and rests; so does a stream handed back after its clip.
Ouverture_alsa::Fin Ouverture_alsa::Servir_clips(Pcm& pcm) {
    const bool pause_sans_cout = pcm != nullptr && Pause_sans_cout(pcm.get());
    Permettre_retour(pause_sans_cout);
    auto repos = Mettre_au_repos(pcm, pause_sans_cout);
    while (true) {
        if (const auto clip = Attendre_clip(repos)) {
            Jouer(pcm, *clip);
            Finir_clip();
            continue;
        }
        if (Prendre_rendue()) {
            repos = Mettre_au_repos(pcm, pause_sans_cout);
            continue;
        }
        if (std::chrono::steady_clock::now() >= repos) {
            if (Arreter_d_attendre()) {
                return Fin::repos;
            }
        } else if ((pcm == nullptr || Flux_mort(pcm.get())) && Arreter_d_attendre()) {
            return Fin::flux_perdu;
        }
        const std::lock_guard verrou(mutex_);
        if (fermee_) {
            return Fin::fermee;
        }
    }
}

// When an unclaimed stream stops waiting. Where its pause costs the server nothing it rests
// paused for as long as no clip claims it; elsewhere it waits prepared, as opened, and is
// closed after `repos_spare`. A stream claimed meanwhile is left to its clip, which starts it.
std::chrono::steady_clock::time_point Ouverture_alsa::Mettre_au_repos(Pcm& pcm,
                                                                      bool pause_sans_cout) {
    // The PCM may have been lost with its server while a clip played.
    if (pause_sans_cout && pcm != nullptr && !Reclamee()) {
        if (!Est_en_pause(pcm.get()) && snd_pcm_state(pcm.get()) != SND_PCM_STATE_PREPARED) {
            snd_pcm_prepare(pcm.get());
        }
        if (Est_en_pause(pcm.get()) || Mettre_en_pause(pcm.get())) {
            return std::chrono::steady_clock::time_point::max();
        }
    }
    return std::chrono::steady_clock::now() + repos_spare;
}

void Ouverture_alsa::Permettre_retour(bool permis) {
    const std::lock_guard verrou(mutex_);
    retour_permis_ = permis;
}

bool Ouverture_alsa::Reclamee() {
    const std::lock_guard verrou(mutex_);
    return reclamee_;
}

bool Ouverture_alsa::Prendre_rendue() {
    const std::lock_guard verrou(mutex_);
    return std::exchange(rendue_, false);
}

// False once closed: the thread ends.
bool Ouverture_alsa::Attendre_reclamation() {
    std::unique_lock verrou(mutex_);
    signal_.wait(verrou, [&] { return fermee_ || reclamee_; });
    return !fermee_;
}

// False when the thread has nothing more to do: the open failed, or was given up.
bool Ouverture_alsa::Annoncer_ouverture(int resultat) {
    const std::lock_guard verrou(mutex_);
    if (etape_ == Etape::abandonnee) {
        suivi_->Finir_abandon();
        return false;
    }
    etape_ = resultat == 0 ? Etape::ouverte : Etape::refusee;
    resultat_ouverture_ = resultat;
    if (resultat != 0 && clip_en_attente_) {
        // Written while the stream was opened afresh, the clip will not be heard: it is over.
        if (entete_ != nullptr) {
            entete_->drapeaux.fetch_or(Entete_wave::fait);
        }
        Lacher_clip_en_attente();
        suivi_->Signaler_flux_perdu();
    }
    signal_.notify_all();
    return resultat == 0;
}

// The clip written, once there is one; nothing once closed, or at the next check of an
// unclaimed stream (at `repos` at the latest).
std::optional<Ouverture_alsa::Clip_confie>
Ouverture_alsa::Attendre_clip(std::chrono::steady_clock::time_point repos) {
    std::unique_lock verrou(mutex_);
    const auto verification =
        std::min(repos, std::chrono::steady_clock::now() + periode_verification);
    if (!reclamee_) {
        signal_.wait_until(verrou, verification,
                           [&] { return fermee_ || clip_en_attente_ || reclamee_; });
    }
    if (reclamee_) {
        signal_.wait(verrou, [&] { return fermee_ || clip_en_attente_ || !reclamee_; });
    }
    if (fermee_ || !clip_en_attente_) {
        return std::nullopt;
    }
    clip_en_attente_ = false;
    en_lecture_ = true;
    return Clip_confie{numero_clip_, std::move(clip_)};
}

// Under the lock, a stream still unclaimed stops waiting for clips: false when a clip claimed it
// meanwhile, which then finds it as it is (and checks it before writing).
bool Ouverture_alsa::Arreter_d_attendre() {
    const std::lock_guard verrou(mutex_);
    if (fermee_ || reclamee_) {
        return false;
    }
    etape_ = Etape::ouverture;
    return true;
}

// Plays the clip to its last sample (the drain returns once it has been heard), or drops it
// when stopped. A stream that has lost its server is opened afresh first, and a clip of which
// nothing was heard is played again from its start on a fresh stream: after a server restart
// it is heard a little late rather than not at all. A server still gone is reported, since
// the streams opened in advance on it are as silent.
void Ouverture_alsa::Jouer(Pcm& pcm, const Clip_confie& clip) {
    if (pcm == nullptr || Flux_mort(pcm.get())) {
        Rouvrir_pcm(pcm);
    }
    suivi_->Attendre_son_tour(clip.numero, attente_tour);
    Ecriture ecriture = Ecrire_clip(pcm, clip);
    if (ecriture.erreur != 0 && ecriture.trames < trames_par_tampon && !arret_ &&
        Rouvrir_pcm(pcm)) {
        ecriture = Ecrire_clip(pcm, clip);
    }
    suivi_->Clip_parti(clip.numero); // also when nothing could be written
    if (ecriture.erreur != 0) {
        suivi_->Signaler_flux_perdu();
    }
    if (pcm == nullptr) {
        return;
    }
    if (ecriture.erreur != 0 || arret_) {
        snd_pcm_drop(pcm.get());
    } else {
        snd_pcm_drain(pcm.get());
    }
}

Ecriture Ouverture_alsa::Ecrire_clip(Pcm& pcm, const Clip_confie& clip) {
    if (pcm == nullptr) {
        return Ecriture{EIO, 0};
    }
    const bool en_pause = Est_en_pause(pcm.get());
    if (!en_pause && snd_pcm_state(pcm.get()) != SND_PCM_STATE_PREPARED) {
        snd_pcm_prepare(pcm.get());
    }
    return Ecrire_tout(
        pcm.get(), clip.octets, [this] { return arret_.load(); },
        [this, en_pause, &pcm, numero = clip.numero] {
            if (en_pause && Reprendre(pcm.get()) == 0) {
                Attendre_depart(pcm.get(), attente_depart);
            }
            suivi_->Clip_parti(numero);
        });
}

void Ouverture_alsa::Finir_clip() {
    const std::lock_guard verrou(mutex_);
    en_lecture_ = false;
    if (entete_ != nullptr) {
        entete_->drapeaux.fetch_or(Entete_wave::fait);
    }
    suivi_->Finir_clip();
}

} // namespace okavire::systeme
