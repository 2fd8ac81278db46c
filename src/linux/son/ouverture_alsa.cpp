#include "linux/son/ouverture_alsa.h"

#include <cerrno>
#include <system_error>
#include <thread>

namespace okavire::systeme {

Ouverture_alsa::Ouverture_alsa(std::shared_ptr<Suivi_son> suivi) : suivi_(std::move(suivi)) {}

bool Ouverture_alsa::Lancer(std::chrono::milliseconds differe) {
    try {
        std::thread([soi = shared_from_this(), differe] {
            if (soi->Attendre_son_tour(differe)) {
                soi->Travailler();
            }
        }).detach();
        return true;
    } catch (const std::system_error&) {
        return false;
    }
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

// While no clip is written, the thread leaves the PCM alone, so it may be asked here. Both
// queries answer from what the stream knows: the pulse plugin's delay fails once its server
// is gone; PipeWire's plugin, asked for the room in its buffer, finds the stream in underrun.
bool Ouverture_alsa::Flux_perdu() {
    const std::lock_guard verrou(mutex_);
    if (pcm_ == nullptr || Clip_ecrit()) {
        return false;
    }
    snd_pcm_sframes_t retard = 0;
    return snd_pcm_delay(pcm_, &retard) < 0 || snd_pcm_avail(pcm_) < 0;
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

// A spare left unclaimed rests: its PCM closes, and opens again once a clip claims it.
void Ouverture_alsa::Travailler() {
    do {
        Pcm pcm;
        const int resultat = Ouvrir_pcm_clips(pcm);
        if (!Annoncer_ouverture(pcm.get(), resultat)) {
            return; // the PCM, if any, closes here, off the window's thread
        }
        while (const auto clip = Attendre_clip()) {
            Jouer(pcm.get(), *clip);
            Finir_clip();
        }
    } while (Attendre_reclamation());
}

// False once closed: the thread ends.
bool Ouverture_alsa::Attendre_reclamation() {
    std::unique_lock verrou(mutex_);
    signal_.wait(verrou, [&] { return fermee_ || reclamee_; });
    return !fermee_;
}

// False when the thread has nothing more to do: the open failed, or was given up.
bool Ouverture_alsa::Annoncer_ouverture(snd_pcm_t* pcm, int resultat) {
    const std::lock_guard verrou(mutex_);
    if (etape_ == Etape::abandonnee) {
        suivi_->Finir_abandon();
        return false;
    }
    etape_ = resultat == 0 ? Etape::ouverte : Etape::refusee;
    resultat_ouverture_ = resultat;
    pcm_ = resultat == 0 ? pcm : nullptr;
    signal_.notify_all();
    return resultat == 0;
}

// Nothing once closed, or once a spare has waited `repos_spare` unclaimed: its stream is
// given back then, so that an idle editor keeps no stream running on the server.
std::optional<Ouverture_alsa::Clip_confie> Ouverture_alsa::Attendre_clip() {
    std::unique_lock verrou(mutex_);
    if (!signal_.wait_for(verrou, repos_spare,
                          [&] { return fermee_ || clip_en_attente_ || reclamee_; })) {
        etape_ = Etape::ouverture;
        pcm_ = nullptr; // the thread closes it now
        return std::nullopt;
    }
    signal_.wait(verrou, [&] { return fermee_ || clip_en_attente_; });
    if (fermee_) {
        pcm_ = nullptr; // the thread closes it now
        return std::nullopt;
    }
    clip_en_attente_ = false;
    en_lecture_ = true;
    return Clip_confie{numero_clip_, std::move(clip_)};
}

// Plays the clip to its last sample (the drain returns once it has been heard), or drops it
// when stopped; a server gone away ends it early, and is reported, since a stream opened in
// advance on it would stay as silent.
void Ouverture_alsa::Jouer(snd_pcm_t* pcm, const Clip_confie& clip) {
    if (snd_pcm_state(pcm) != SND_PCM_STATE_PREPARED) {
        snd_pcm_prepare(pcm);
    }
    suivi_->Attendre_son_tour(clip.numero, attente_tour);
    const auto parti = [this, numero = clip.numero] { suivi_->Clip_parti(numero); };
    const int resultat = Ecrire_tout(
        pcm, clip.octets, [this] { return arret_.load(); }, parti);
    parti(); // also when nothing could be written
    if (resultat != 0) {
        suivi_->Signaler_flux_perdu();
    }
    if (resultat != 0 || arret_) {
        snd_pcm_drop(pcm);
    } else {
        snd_pcm_drain(pcm);
    }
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
