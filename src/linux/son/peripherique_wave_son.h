#pragma once

#include <bitset>
#include <chrono>
#include <cstddef>
#include <map>
#include <memory>

#include "core/plateforme/peripherique_wave.h"
#include "linux/son/choix_flux.h"
#include "linux/son/fils_son.h"
#include "linux/son/interrogation_alsa.h"
#include "linux/son/ouverture_son.h"
#include "linux/son/reserve_ouvertures.h"
#include "linux/son/suivi_son.h"
#include "linux/son/tache_bornee.h"

namespace okavire::systeme {

// The wave devices of the desktop's sound server. Device 0 is the only one, asked of ALSA's
// `default` PCM; each opening is a stream of its own in the clips' format (see
// Ouvrir_flux_clips), so that clips started one after another play together, mixed. Error
// codes are error numbers made positive; an answer not known within the bound is refused
// with ETIMEDOUT.
//
// Every call that may wait on the sound server runs on another thread: the caller waits at
// most the opening bound for an opening and `borne_verification` for a device query.
//
// Once a clip has been written, or once the device check is asked ahead, the device keeps a
// reserve of openings made in advance, each served by a thread made in advance, so that the next
// clip's opening is handed over at once and its write only passes the bytes to that thread:
// nothing between a key and its clip's first samples waits for a thread, an allocation or an
// open. Each spare checks its own stream while it waits and opens it afresh once its server has
// gone; a clip whose server is still gone is reported, and empties the reserve, so that the next
// clip's own opening tells the user.
class Peripherique_wave_son : public Peripherique_wave {
  public:
    // A refused opening shows a box, which takes the keys typed next until one closes it:
    // the bound leaves room for a machine under heavy load (openings measured up to 250 ms
    // with sixteen busy processes on two cores), while a frozen server holds one key at
    // most this long, the next ones being refused at once (but for one every few seconds,
    // see Suivi_son::delai_nouvel_essai).
    static constexpr std::chrono::milliseconds borne_ouverture_normale{400};
    static constexpr std::chrono::milliseconds borne_verification{1000};

    explicit Peripherique_wave_son(
        std::chrono::milliseconds borne_ouverture = borne_ouverture_normale,
        Ouvreur_flux ouvreur = Ouvrir_flux_clips);
    // Closes what is still open, spares included; the clips' threads end by themselves.
    ~Peripherique_wave_son() override;
    Peripherique_wave_son(const Peripherique_wave_son&) = delete;
    Peripherique_wave_son& operator=(const Peripherique_wave_son&) = delete;

    // Asks the device check's questions now, on another thread, so that their answers are
    // ready when the check comes while the program starts; fills the reserve as well. Each
    // query then takes its answer from there, once, within its bound; asked again, it asks
    // afresh.
    void Verifier_d_avance();

    // 1 when `default` opens for capture, else 0.
    std::uint32_t Nombre_entrees() override;
    // 1 when `default` opens for playback, else 0.
    std::uint32_t Nombre_sorties() override;
    Resultat_wave Capacites_entree(std::uint32_t peripherique) override;
    Resultat_wave Capacites_sortie(std::uint32_t peripherique, std::uint32_t& formats) override;

    Resultat_wave Ouvrir(Poignee_wave& poignee, std::uint32_t peripherique,
                         const Format_wave& format) override;
    Resultat_wave Preparer_entete(Poignee_wave poignee, Entete_wave& entete) override;
    Resultat_wave Ecrire(Poignee_wave poignee, Entete_wave& entete) override;
    Resultat_wave Reinitialiser(Poignee_wave poignee) override;
    Resultat_wave Retirer_entete(Poignee_wave poignee, Entete_wave& entete) override;
    Resultat_wave Fermer(Poignee_wave poignee) override;

    // Clips written and not yet played to their end (nor stopped).
    std::size_t Clips_en_cours() const { return suivi_->Clips_en_cours(); }
    // For leaving: true once every clip has been heard to its end, false at the bound.
    bool Attendre_fin_des_clips(std::chrono::milliseconds borne) {
        return suivi_->Attendre_fin_des_clips(borne);
    }

    // Openings made in advance and ready to be handed over.
    std::size_t Ouvertures_d_avance_pretes() const { return reserve_.Pretes(); }

  private:
    enum Question { entrees, capacites_entree, sorties, capacites_sortie, nombre_questions };

    // The answers asked ahead, if this question has not taken them yet.
    std::optional<Reponses_verification> Reponses_d_avance(Question question);
    Ouverture_son* Trouver(Poignee_wave poignee) const;
    std::shared_ptr<Ouverture_son> Ouverture_a_attendre();
    void Preparer_la_suite();

    const std::chrono::milliseconds borne_ouverture_;
    const std::shared_ptr<Suivi_son> suivi_;
    const std::shared_ptr<Fils_son> fils_;
    // Opens at normal priority (see Fils_son::Hors_temps_reel).
    const Ouvreur_flux ouvreur_;
    std::map<Poignee_wave, std::shared_ptr<Ouverture_son>> ouvertures_;
    Reserve_ouvertures reserve_;
    Tache_bornee<Reponses_verification> verification_d_avance_;
    std::bitset<nombre_questions> questions_repondues_;
    Poignee_wave derniere_poignee_ = 0;
};

} // namespace okavire::systeme
