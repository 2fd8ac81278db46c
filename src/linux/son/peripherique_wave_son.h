#pragma once

#include <array>
#include <bitset>
#include <chrono>
#include <cstddef>

#include "core/plateforme/peripherique_wave.h"
#include "linux/son/choix_flux.h"
#include "linux/son/pcm_alsa.h"
#include "linux/son/sortie_son.h"
#include "linux/son/tache_bornee.h"

namespace okavire::systeme {

// The wave devices of the desktop's sound server. Device 0 is the only one, asked of ALSA's
// `default` PCM. Every opening is a voice of one mixer, played through the process's one stream
// (see Sortie_son): clips started one after another play together, mixed, and an opening asks
// nothing of the server. Error codes are error numbers made positive; an answer not known
// within the bound is refused with ETIMEDOUT.
class Peripherique_wave_son : public Peripherique_wave {
  public:
    // A refused opening shows a box, which takes the keys typed next until one closes it: the
    // bound leaves room for a machine under heavy load (a stream's opening was measured up to
    // 250 ms with sixteen busy processes on two cores), while a server that does not answer
    // holds one key at most this long, the next ones being refused at once.
    static constexpr std::chrono::milliseconds borne_ouverture_normale{400};
    static constexpr std::chrono::milliseconds borne_verification{1000};

    explicit Peripherique_wave_son(
        std::chrono::milliseconds borne_ouverture = borne_ouverture_normale,
        Ouvreur_flux ouvreur = Ouvrir_flux_son);

    // Asks the device check's questions now, on another thread, so that their answers are
    // ready when the check comes while the program starts, and opens the stream for the first
    // clip. Each query then takes its answer from there, once, within its bound; asked again,
    // it asks afresh.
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

    // Clips written and not yet heard to their end (nor stopped).
    std::size_t Clips_en_cours() { return sortie_.Melange().Clips_en_cours(); }
    // For leaving: true once every clip has been heard to its end, false at the bound.
    bool Attendre_fin_des_clips(std::chrono::milliseconds borne);

  private:
    enum Question { entrees, capacites_entree, sorties, capacites_sortie, nombre_questions };
    struct Ouverture {
        Poignee_wave poignee = 0; // 0: a free place
        Melangeur::Voix* voix = nullptr;
        Entete_wave* entete = nullptr; // the prepared header, if any
    };

    Reponses_verification Reponses(Question question);
    Ouverture* Trouver(Poignee_wave poignee);

    const std::chrono::milliseconds borne_ouverture_;
    Sortie_son sortie_;
    std::array<Ouverture, Melangeur::voix_max> ouvertures_{};
    Poignee_wave derniere_poignee_ = 0;
    Tache_bornee<Reponses_verification> verification_d_avance_;
    std::bitset<nombre_questions> questions_repondues_;
};

} // namespace okavire::systeme
