#include "linux/son/peripherique_wave_son.h"

#include <cerrno>

#include "linux/son/pcm_alsa.h"

namespace okavire::systeme {
namespace {

constexpr std::uint32_t peripherique_unique = 0;

// The clips' format is the only one the openings are set for.
bool Est_format_clips(const Format_wave& format) {
    return format == Format_wave{};
}

std::chrono::steady_clock::time_point Limite(std::chrono::milliseconds borne) {
    return std::chrono::steady_clock::now() + borne;
}

} // namespace

Peripherique_wave_son::Peripherique_wave_son(std::chrono::milliseconds borne_ouverture,
                                             Ouvreur_flux ouvreur)
    : borne_ouverture_(borne_ouverture), suivi_(std::make_shared<Suivi_son>()),
      fils_(Fils_son::Creer()),
      ouvreur_([fils = fils_, ouvreur = std::move(ouvreur)](std::unique_ptr<Flux_clips>& flux) {
          return fils->Hors_temps_reel([&] { return ouvreur(flux); });
      }),
      reserve_(suivi_, fils_, ouvreur_) {
    Taire_alsa();
}

Peripherique_wave_son::~Peripherique_wave_son() {
    reserve_.Vider();
    for (const auto& [poignee, ouverture] : ouvertures_) {
        ouverture->Fermer();
    }
    fils_->Arreter();
}

void Peripherique_wave_son::Verifier_d_avance() {
    questions_repondues_.reset();
    verification_d_avance_.Lancer(Interroger_pcm);
    // The first key's clip finds its opening made. Without a server they are refused, and
    // the clip opens on its own.
    Preparer_la_suite();
}

// While no key waits: the spares, and idle threads for the next ones.
void Peripherique_wave_son::Preparer_la_suite() {
    fils_->Preparer();
    reserve_.Completer();
    fils_->Preparer();
}

std::optional<Reponses_verification> Peripherique_wave_son::Reponses_d_avance(Question question) {
    if (!verification_d_avance_.Lancee() || questions_repondues_.test(question)) {
        return std::nullopt;
    }
    questions_repondues_.set(question);
    const Reponses_verification sans_reponse{ETIMEDOUT, ETIMEDOUT, 0};
    return verification_d_avance_.Attendre(Limite(borne_verification)).value_or(sans_reponse);
}

std::uint32_t Peripherique_wave_son::Nombre_entrees() {
    const auto d_avance = Reponses_d_avance(entrees);
    const int ouverture = d_avance
                              ? d_avance->entree
                              : Essayer_pcm(SND_PCM_STREAM_CAPTURE, Limite(borne_verification));
    return ouverture == 0 ? 1 : 0;
}

std::uint32_t Peripherique_wave_son::Nombre_sorties() {
    const auto d_avance = Reponses_d_avance(sorties);
    const int ouverture = d_avance
                              ? d_avance->sortie
                              : Essayer_pcm(SND_PCM_STREAM_PLAYBACK, Limite(borne_verification));
    return ouverture == 0 ? 1 : 0;
}

Resultat_wave Peripherique_wave_son::Capacites_entree(std::uint32_t peripherique) {
    if (peripherique != peripherique_unique) {
        return ENODEV;
    }
    const auto d_avance = Reponses_d_avance(capacites_entree);
    return static_cast<Resultat_wave>(
        d_avance ? d_avance->entree
                 : Essayer_pcm(SND_PCM_STREAM_CAPTURE, Limite(borne_verification)));
}

Resultat_wave Peripherique_wave_son::Capacites_sortie(std::uint32_t peripherique,
                                                      std::uint32_t& formats) {
    if (peripherique != peripherique_unique) {
        return ENODEV;
    }
    int resultat = 0;
    if (const auto d_avance = Reponses_d_avance(capacites_sortie)) {
        resultat = d_avance->sortie;
        if (resultat == 0) {
            formats = d_avance->formats;
        }
    } else {
        resultat = Lire_formats_sortie(formats, Limite(borne_verification));
    }
    return static_cast<Resultat_wave>(resultat);
}

Resultat_wave Peripherique_wave_son::Ouvrir(Poignee_wave& poignee, std::uint32_t peripherique,
                                            const Format_wave& format) {
    if (peripherique != peripherique_unique) {
        return ENODEV;
    }
    if (!Est_format_clips(format)) {
        return EINVAL;
    }
    // While an earlier opening is still stuck on a server that does not answer, a new one
    // would only wait the whole bound as well; now and then one is tried all the same, since
    // the server may have left only that stream unanswered.
    if (suivi_->Ouverture_bloquee()) {
        return ETIMEDOUT;
    }
    auto ouverture = Ouverture_a_attendre();
    if (ouverture == nullptr) {
        return EAGAIN;
    }
    if (const Resultat_wave resultat = ouverture->Attendre_ouverture(Limite(borne_ouverture_));
        resultat != 0) {
        return resultat;
    }
    poignee = ++derniere_poignee_;
    ouvertures_.emplace(poignee, std::move(ouverture));
    return 0;
}

// A spare from the reserve, or else an opening launched now; null when no thread can be had.
std::shared_ptr<Ouverture_son> Peripherique_wave_son::Ouverture_a_attendre() {
    if (suivi_->Prendre_flux_perdu()) {
        reserve_.Vider(); // opened on a server that has gone away since
    }
    if (auto ouverture = reserve_.Prendre()) {
        return ouverture;
    }
    auto ouverture = std::make_shared<Ouverture_son>(suivi_, ouvreur_);
    return ouverture->Lancer(*fils_) ? ouverture : nullptr;
}

Ouverture_son* Peripherique_wave_son::Trouver(Poignee_wave poignee) const {
    const auto trouvee = ouvertures_.find(poignee);
    return trouvee == ouvertures_.end() ? nullptr : trouvee->second.get();
}

Resultat_wave Peripherique_wave_son::Preparer_entete(Poignee_wave poignee, Entete_wave& entete) {
    Ouverture_son* ouverture = Trouver(poignee);
    return ouverture == nullptr ? EBADF : ouverture->Preparer(entete);
}

Resultat_wave Peripherique_wave_son::Ecrire(Poignee_wave poignee, Entete_wave& entete) {
    Ouverture_son* ouverture = Trouver(poignee);
    if (ouverture == nullptr) {
        return EBADF;
    }
    const Resultat_wave resultat = ouverture->Ecrire(entete);
    // The server takes clips: the next one's opening is made once this one is on its way.
    if (resultat == 0) {
        Preparer_la_suite();
    }
    return resultat;
}

Resultat_wave Peripherique_wave_son::Reinitialiser(Poignee_wave poignee) {
    Ouverture_son* ouverture = Trouver(poignee);
    if (ouverture == nullptr) {
        return EBADF;
    }
    ouverture->Reinitialiser();
    return 0;
}

Resultat_wave Peripherique_wave_son::Retirer_entete(Poignee_wave poignee, Entete_wave& entete) {
    Ouverture_son* ouverture = Trouver(poignee);
    return ouverture == nullptr ? EBADF : ouverture->Retirer(entete);
}

Resultat_wave Peripherique_wave_son::Fermer(Poignee_wave poignee) {
    const auto trouvee = ouvertures_.find(poignee);
    if (trouvee == ouvertures_.end()) {
        return EBADF;
    }
    auto ouverture = std::move(trouvee->second);
    ouvertures_.erase(trouvee);
    if (!reserve_.Garder(ouverture)) {
        ouverture->Fermer();
    }
    return 0;
}

} // namespace okavire::systeme
