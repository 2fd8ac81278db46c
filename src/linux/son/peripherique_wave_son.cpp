/*
 * Serves the wave device calls by giving each opening a voice of one shared mixer, reached through
 * a numbered handle. A clip goes through Ouvrir, Preparer_entete and Ecrire, then Retirer_entete
 * and Fermer; each call after the first looks its handle up in the table of openings. The device
 * check's queries go another way, through answers gathered ahead or on demand within a time limit.
 * The table, the handle counter and the record of answered questions have no lock here, so calls
 * that use them must not overlap.
 */
#include "linux/son/peripherique_wave_son.h"

#include <algorithm>
#include <cerrno>
#include <thread>

#include "linux/son/pcm_alsa.h"

namespace okavire::systeme {
namespace {

constexpr std::uint32_t peripherique_unique = 0;

// The clips' format is the only one the openings are set for.
bool Est_format_clips(const Format_wave& format) {
    // A default-built Format_wave stands for the clips' format, so changing its defaults changes
    // what Ouvrir accepts.
    return format == Format_wave{};
}

} // namespace

Peripherique_wave_son::Peripherique_wave_son(std::chrono::milliseconds borne_ouverture,
                                             Ouvreur_flux ouvreur)
    : borne_ouverture_(borne_ouverture), sortie_(std::move(ouvreur)) {
    Taire_alsa();
}

void Peripherique_wave_son::Verifier_d_avance() {
    questions_repondues_.reset();
    verification_d_avance_.Lancer(Interroger_pcm);
    sortie_.Ouvrir_d_avance();
}

// The answers asked ahead, the first time each question takes them; else asked now.
Reponses_verification Peripherique_wave_son::Reponses(Question question) {
    // Each question has its own bit. After Verifier_d_avance, a first Nombre_sorties takes the
    // early answer and a second one asks again, while Capacites_sortie can still take the early
    // one.
    const bool d_avance = verification_d_avance_.Lancee() && !questions_repondues_.test(question);
    questions_repondues_.set(question);
    const auto limite = std::chrono::steady_clock::now() + borne_verification;
    // One task answers for both directions, so a capture open that blocks past the limit makes
    // playback time out too.
    const Reponses_verification sans_reponse{ETIMEDOUT, ETIMEDOUT, 0};
    return (d_avance ? verification_d_avance_.Attendre(limite)
                     : Executer_avant(Interroger_pcm, limite))
        .value_or(sans_reponse);
}

std::uint32_t Peripherique_wave_son::Nombre_entrees() {
    return Reponses(entrees).entree == 0 ? 1 : 0;
}

std::uint32_t Peripherique_wave_son::Nombre_sorties() {
    return Reponses(sorties).sortie == 0 ? 1 : 0;
}

Resultat_wave Peripherique_wave_son::Capacites_entree(std::uint32_t peripherique) {
    if (peripherique != peripherique_unique) {
        return ENODEV;
    }
    return static_cast<Resultat_wave>(Reponses(capacites_entree).entree);
}

Resultat_wave Peripherique_wave_son::Capacites_sortie(std::uint32_t peripherique,
                                                      std::uint32_t& formats) {
    if (peripherique != peripherique_unique) {
        return ENODEV;
    }
    const Reponses_verification reponses = Reponses(capacites_sortie);
    // On failure the caller's `formats` is left as it was.
    if (reponses.sortie == 0) {
        formats = reponses.formats;
    }
    return static_cast<Resultat_wave>(reponses.sortie);
}

Resultat_wave Peripherique_wave_son::Ouvrir(Poignee_wave& poignee, std::uint32_t peripherique,
                                            const Format_wave& format) {
    if (peripherique != peripherique_unique) {
        return ENODEV;
    }
    if (!Est_format_clips(format)) {
        return EINVAL;
    }
    if (const Resultat_wave resultat = sortie_.Attendre_flux(borne_ouverture_); resultat != 0) {
        return resultat;
    }
    const auto libre = std::ranges::find(ouvertures_, Poignee_wave{0}, &Ouverture::poignee);
    // A voice is taken only once a place is found; otherwise a full table would leave a voice held
    // by no opening.
    Melangeur::Voix* voix = libre == ouvertures_.end() ? nullptr : sortie_.Melange().Prendre_voix();
    if (voix == nullptr) {
        return EAGAIN;
    }
    *libre = Ouverture{++derniere_poignee_, voix, nullptr};
    // Handles count up from 1, as 0 marks a free place: once handle 1 is closed, the next opening
    // gets 2, and a late call with 1 finds nothing.
    poignee = libre->poignee;
    return 0;
}

Peripherique_wave_son::Ouverture* Peripherique_wave_son::Trouver(Poignee_wave poignee) {
    const auto trouvee = std::ranges::find(ouvertures_, poignee, &Ouverture::poignee);
    // Without the test for 0, a zero handle would match the first free place, whose voice is null.
    return poignee == 0 || trouvee == ouvertures_.end() ? nullptr : &*trouvee;
}

// One buffer at a time per opening.
Resultat_wave Peripherique_wave_son::Preparer_entete(Poignee_wave poignee, Entete_wave& entete) {
    Ouverture* ouverture = Trouver(poignee);
    if (ouverture == nullptr) {
        return EBADF;
    }
    if (ouverture->entete != nullptr && ouverture->entete != &entete) {
        return EBUSY;
    }
    // Only the address is kept, so the header must stay in place until Retirer_entete or Fermer
    // drops it.
    ouverture->entete = &entete;
    entete.drapeaux.fetch_or(Entete_wave::prepare);
    return 0;
}

Resultat_wave Peripherique_wave_son::Ecrire(Poignee_wave poignee, Entete_wave& entete) {
    Ouverture* ouverture = Trouver(poignee);
    if (ouverture == nullptr) {
        return EBADF;
    }
    if (ouverture->entete != &entete || (entete.drapeaux.load() & Entete_wave::prepare) == 0) {
        return EINVAL;
    }
    const Resultat_wave resultat = sortie_.Melange().Jouer(*ouverture->voix, entete);
    // Woken only after the mixer has accepted the clip; a refused one wakes nothing.
    if (resultat == 0) {
        sortie_.Reveiller();
    }
    return resultat;
}

Resultat_wave Peripherique_wave_son::Reinitialiser(Poignee_wave poignee) {
    Ouverture* ouverture = Trouver(poignee);
    if (ouverture == nullptr) {
        return EBADF;
    }
    sortie_.Melange().Arreter(*ouverture->voix);
    return 0;
}

Resultat_wave Peripherique_wave_son::Retirer_entete(Poignee_wave poignee, Entete_wave& entete) {
    Ouverture* ouverture = Trouver(poignee);
    if (ouverture == nullptr) {
        return EBADF;
    }
    if (ouverture->entete != &entete) {
        return EINVAL;
    }
    sortie_.Melange().Detacher(*ouverture->voix);
    ouverture->entete = nullptr;
    entete.drapeaux.fetch_and(~Entete_wave::prepare);
    return 0;
}

Resultat_wave Peripherique_wave_son::Fermer(Poignee_wave poignee) {
    Ouverture* ouverture = Trouver(poignee);
    if (ouverture == nullptr) {
        return EBADF;
    }
    // The voice goes back first, since clearing the place erases the pointer to it and makes the
    // place free.
    sortie_.Melange().Rendre_voix(*ouverture->voix);
    *ouverture = Ouverture{};
    return 0;
}

bool Peripherique_wave_son::Attendre_fin_des_clips(std::chrono::milliseconds borne) {
    const auto limite = std::chrono::steady_clock::now() + borne;
    // The count is read before the clock: with a bound of 0, the result is true if no clip is left
    // and false at once otherwise.
    while (Clips_en_cours() > 0) {
        if (std::chrono::steady_clock::now() >= limite) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace okavire::systeme
