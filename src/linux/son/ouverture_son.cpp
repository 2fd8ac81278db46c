#include "linux/son/ouverture_son.h"

#include <algorithm>
#include <cerrno>
#include <utility>

namespace okavire::systeme {

Ouverture_son::Ouverture_son(std::shared_ptr<Suivi_son> suivi, Ouvreur_flux ouvreur)
    : suivi_(std::move(suivi)), ouvreur_(std::move(ouvreur)) {
    clip_.reserve(capacite_clip);
}

bool Ouverture_son::Lancer(Fils_son& fils, std::chrono::milliseconds differe) {
    return fils.Lancer([soi = shared_from_this(), differe] {
        if (soi->Attendre_son_tour(differe)) {
            soi->Travailler();
        }
    });
}

Resultat_wave Ouverture_son::Attendre_ouverture(std::chrono::steady_clock::time_point limite) {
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

bool Ouverture_son::Prete() {
    const std::lock_guard verrou(mutex_);
    return etape_ == Etape::ouverte;
}

bool Ouverture_son::Refusee() {
    const std::lock_guard verrou(mutex_);
    return etape_ == Etape::refusee;
}

Resultat_wave Ouverture_son::Preparer(Entete_wave& entete) {
    const std::lock_guard verrou(mutex_);
    if (entete_ != nullptr && entete_ != &entete) {
        return EBUSY; // one buffer at a time per opening
    }
    entete_ = &entete;
    entete.drapeaux.fetch_or(Entete_wave::prepare);
    return 0;
}

Resultat_wave Ouverture_son::Ecrire(Entete_wave& entete) {
    bool confie = false;
    const Resultat_wave resultat = Confier(entete, confie);
    // Woken after the lock is let go, the thread takes the clip without waiting for it.
    if (confie) {
        signal_.notify_all();
    }
    return resultat;
}

Resultat_wave Ouverture_son::Confier(Entete_wave& entete, bool& confie) {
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

void Ouverture_son::Reinitialiser() {
    const std::lock_guard verrou(mutex_);
    if (Clip_ecrit() && entete_ != nullptr) {
        entete_->drapeaux.fetch_or(Entete_wave::fait);
    }
    arret_ = true;
    Lacher_clip_en_attente();
}

Resultat_wave Ouverture_son::Retirer(Entete_wave& entete) {
    const std::lock_guard verrou(mutex_);
    if (entete_ != &entete) {
        return EINVAL;
    }
    entete_ = nullptr;
    entete.drapeaux.fetch_and(~Entete_wave::prepare);
    return 0;
}

void Ouverture_son::Fermer() {
    const std::lock_guard verrou(mutex_);
    fermee_ = true;
    arret_ = true;
    entete_ = nullptr;
    Lacher_clip_en_attente();
    signal_.notify_all();
}

bool Ouverture_son::Rendre() {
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
void Ouverture_son::Lacher_clip_en_attente() {
    if (!clip_en_attente_) {
        return;
    }
    clip_en_attente_ = false;
    clip_.clear();
    suivi_->Clip_parti(numero_clip_);
    suivi_->Finir_clip();
}

// False when closed meanwhile: nothing is opened then.
bool Ouverture_son::Attendre_son_tour(std::chrono::milliseconds differe) {
    std::unique_lock verrou(mutex_);
    signal_.wait_for(verrou, differe, [&] { return fermee_ || reclamee_; });
    return !fermee_;
}

// A spare left unclaimed rests: its stream closes, and opens again once a clip claims it. One
// whose server has gone away opens again at once, on the server that may be back.
void Ouverture_son::Travailler() {
    Fin fin = Fin::fermee;
    do {
        std::unique_ptr<Flux_clips> flux;
        if (!Annoncer_ouverture(ouvreur_(flux))) {
            return; // the stream, if any, closes here, off the window's thread
        }
        fin = Servir_clips(flux);
    } while (fin == Fin::flux_perdu || (fin == Fin::repos && Attendre_reclamation()));
}

// False when the server does not take the stream (yet): it is left closed.
bool Ouverture_son::Rouvrir(std::unique_ptr<Flux_clips>& flux) {
    flux.reset();
    return ouvreur_(flux) == 0;
}

// Plays what is written until the opening is closed. Unclaimed, the stream is checked every
// `periode_verification`, and rests; so does a stream handed back after its clip.
Ouverture_son::Fin Ouverture_son::Servir_clips(std::unique_ptr<Flux_clips>& flux) {
    Permettre_retour(flux != nullptr && flux->Repos_sans_cout());
    auto repos = Mettre_au_repos(flux.get());
    while (true) {
        if (const auto clip = Attendre_clip(repos)) {
            Jouer(flux, *clip);
            Finir_clip();
            continue;
        }
        if (Prendre_rendue()) {
            repos = Mettre_au_repos(flux.get());
            continue;
        }
        if (std::chrono::steady_clock::now() >= repos) {
            if (Arreter_d_attendre()) {
                return Fin::repos;
            }
        } else if ((flux == nullptr || flux->Mort()) && Arreter_d_attendre()) {
            return Fin::flux_perdu;
        }
        const std::lock_guard verrou(mutex_);
        if (fermee_) {
            return Fin::fermee;
        }
    }
}

// When an unclaimed stream stops waiting. Where its rest costs the server nothing it rests for
// as long as no clip claims it; elsewhere it waits ready, as opened, and is closed after
// `repos_spare`. A stream claimed meanwhile is left to its clip, which starts it; one lost with
// its server while a clip played is opened afresh at the next check.
std::chrono::steady_clock::time_point Ouverture_son::Mettre_au_repos(Flux_clips* flux) {
    if (flux != nullptr && !Reclamee() && flux->Mettre_au_repos()) {
        return std::chrono::steady_clock::time_point::max();
    }
    return std::chrono::steady_clock::now() + repos_spare;
}

void Ouverture_son::Permettre_retour(bool permis) {
    const std::lock_guard verrou(mutex_);
    retour_permis_ = permis;
}

bool Ouverture_son::Reclamee() {
    const std::lock_guard verrou(mutex_);
    return reclamee_;
}

bool Ouverture_son::Prendre_rendue() {
    const std::lock_guard verrou(mutex_);
    return std::exchange(rendue_, false);
}

// False once closed: the thread ends.
bool Ouverture_son::Attendre_reclamation() {
    std::unique_lock verrou(mutex_);
    signal_.wait(verrou, [&] { return fermee_ || reclamee_; });
    return !fermee_;
}

// False when the thread has nothing more to do: the open failed, or was given up.
bool Ouverture_son::Annoncer_ouverture(int resultat) {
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
std::optional<Ouverture_son::Clip_confie>
Ouverture_son::Attendre_clip(std::chrono::steady_clock::time_point repos) {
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
bool Ouverture_son::Arreter_d_attendre() {
    const std::lock_guard verrou(mutex_);
    if (fermee_ || reclamee_) {
        return false;
    }
    etape_ = Etape::ouverture;
    return true;
}

// Plays the clip to its last sample (the stream's end returns once it has been heard), or drops
// it when stopped. A stream that has lost its server is opened afresh first, and a clip of which
// nothing was heard is played again from its start on a fresh stream: after a server restart
// it is heard a little late rather than not at all. A server still gone is reported, since
// the streams opened in advance on it are as silent.
void Ouverture_son::Jouer(std::unique_ptr<Flux_clips>& flux, const Clip_confie& clip) {
    if (flux == nullptr || flux->Mort()) {
        Rouvrir(flux);
    }
    suivi_->Attendre_son_tour(clip.numero, attente_tour);
    Ecriture ecriture = Ecrire_clip(flux.get(), clip);
    if (ecriture.erreur != 0 && ecriture.trames < trames_avant_ecoute && !arret_ && Rouvrir(flux)) {
        ecriture = Ecrire_clip(flux.get(), clip);
    }
    suivi_->Clip_parti(clip.numero); // also when nothing could be written
    if (ecriture.erreur != 0) {
        suivi_->Signaler_flux_perdu();
    }
    if (flux != nullptr) {
        flux->Finir(ecriture.erreur != 0 || arret_);
    }
}

Ecriture Ouverture_son::Ecrire_clip(Flux_clips* flux, const Clip_confie& clip) {
    if (flux == nullptr) {
        return Ecriture{EIO, 0};
    }
    return flux->Ecrire(
        clip.octets, [this] { return arret_.load(); },
        [this, numero = clip.numero] { suivi_->Clip_parti(numero); });
}

void Ouverture_son::Finir_clip() {
    const std::lock_guard verrou(mutex_);
    en_lecture_ = false;
    if (entete_ != nullptr) {
        entete_->drapeaux.fetch_or(Entete_wave::fait);
    }
    suivi_->Finir_clip();
}

} // namespace okavire::systeme
