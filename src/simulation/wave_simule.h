#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "core/plateforme/peripherique_wave.h"
#include "simulation/journal.h"

namespace okavire::simulation {

// The sound card's wave devices, playing in simulated time that the test moves on with
// Avancer. A written buffer lasts its bytes / 11025 s, rounded up to whole ms and at least
// 1 ms; once that time has passed since its write, it is marked done. Every opening plays
// on its own, mixed with the others.
//
// Journal lines, n being the opening's handle (1, 2, ... in the order of the openings):
// "wave open n", "wave prepare n", "play <the buffer's bytes>" for an accepted write,
// "wave write n" for a refused one, "wave reset n", "wave unprepare n", "wave close n"; a
// refused call ends with " -> <code>", a refused open reads "wave open -> <code>". The
// capability queries are not journalled.
class Peripherique_wave_simule : public Peripherique_wave {
  public:
    // The simulated device's own refusals.
    static constexpr Resultat_wave code_peripherique_inconnu = 2;
    static constexpr Resultat_wave code_poignee_invalide = 5;
    static constexpr Resultat_wave code_encore_en_lecture = 33;
    static constexpr Resultat_wave code_non_prepare = 34;

    struct Demande_ouverture {
        std::uint32_t peripherique;
        Format_wave format;

        bool operator==(const Demande_ouverture&) const = default;
    };

    explicit Peripherique_wave_simule(Journal& journal) : journal_(journal) {}

    std::uint32_t Nombre_entrees() override { return entrees; }
    std::uint32_t Nombre_sorties() override { return sorties; }
    Resultat_wave Capacites_entree(std::uint32_t peripherique) override;
    Resultat_wave Capacites_sortie(std::uint32_t peripherique, std::uint32_t& formats) override;
    Resultat_wave Ouvrir(Poignee_wave& poignee, std::uint32_t peripherique,
                         const Format_wave& format) override;
    Resultat_wave Preparer_entete(Poignee_wave poignee, Entete_wave& entete) override;
    Resultat_wave Ecrire(Poignee_wave poignee, Entete_wave& entete) override;
    Resultat_wave Reinitialiser(Poignee_wave poignee) override;
    Resultat_wave Retirer_entete(Poignee_wave poignee, Entete_wave& entete) override;
    Resultat_wave Fermer(Poignee_wave poignee) override;

    // Moves simulated time on by so many ms, marking done every buffer played by then.
    void Avancer(std::uint32_t ms);
    // Openings not closed yet.
    std::size_t Ouvertures_non_fermees() const { return en_lecture_.size(); }

    std::uint32_t entrees = 1;
    std::uint32_t sorties = 1;
    std::vector<std::uint32_t> formats_sorties{format_11025_mono_8_bits}; // by device number
    // A non-zero code makes every such call fail with it, until set back to 0.
    Resultat_wave echec_capacites_entree = 0;
    Resultat_wave echec_capacites_sortie = 0;
    Resultat_wave echec_ouverture = 0;
    Resultat_wave echec_preparation = 0;
    Resultat_wave echec_ecriture = 0;
    Resultat_wave echec_reinitialisation = 0;
    Resultat_wave echec_retrait = 0;
    Resultat_wave echec_fermeture = 0; // the opening then stays open, as a real one would

    std::vector<Demande_ouverture> demandes_ouverture; // every open asked for, in order
    std::size_t tampons_coupes = 0; // buffers that a reset stopped before their end

  private:
    struct Lecture {
        Entete_wave* entete;
        std::uint32_t fin_ms;
    };

    Resultat_wave Refus(Poignee_wave poignee, Resultat_wave echec) const;
    void Noter(const char* appel, Poignee_wave poignee, Resultat_wave resultat);
    bool En_lecture(Poignee_wave poignee, const Entete_wave& entete) const;

    Journal& journal_;
    // The open handles, each with its buffers still playing.
    std::map<Poignee_wave, std::vector<Lecture>> en_lecture_;
    Poignee_wave prochaine_poignee_ = 1;
    std::uint32_t maintenant_ms_ = 0;
};

} // namespace okavire::simulation
