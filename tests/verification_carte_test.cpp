/*
 * Runs the sound card check against a simulated wave device, once per row of a table, and compares
 * both its answer and the exact trace it leaves. The device, the message box and the speaker are
 * built on one journal, so the order of tones and boxes is checked along with their texts.
 */
#include "core/son/pilote_son.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "simulation/interface_simulee.h"
#include "simulation/materiel_simule.h"
#include "simulation/wave_simule.h"
#include "support/haut_parleur_simule.h"

namespace okavire {
namespace {

using Lignes = std::vector<std::string>;

const std::string pas_de_carte = "box Fonctionnement impossible car il n'y a pas de carte son.";
const std::string format_absent = "box Fonctionnement impossible car le format minimum requis "
                                  "pour la carte son n'est pas disponible.";

struct Situation {
    const char* nom;
    std::uint32_t entrees;
    std::uint32_t sorties;
    std::vector<std::uint32_t> formats_sorties;
    Resultat_wave echec_capacites_entree;
    Resultat_wave echec_capacites_sortie;
    Lignes journal;
    std::uint8_t carte_presente;
};

// A missing input means no card even when an output is there. Formats are judged on output 0: in
// the fourth row its mask 0xFFE lacks bit 0x1, and the second output's 0x1 does not make up for
// it. A failed read of output 0 shows its own box, then ends like a missing format; a failed read
// of input 0 shows a box but the card still counts as present.
TEST(VerificationCarteSon, JugeLesPeripheriquesEtLeFormatDeLaSortie0) {
    const Situation situations[] = {
        {"carte complete", 1, 1, {0x1}, 0, 0, {}, 1},
        {"sans entree", 0, 1, {0x1}, 0, 0, {"tone 1000 300", pas_de_carte}, 0},
        {"sans rien", 0, 0, {}, 0, 0, {"tone 1000 300", pas_de_carte}, 0},
        {"format sur une autre sortie",
         1,
         2,
         {0xFFE, 0x1},
         0,
         0,
         {"tone 1000 300", format_absent},
         0},
        {"sortie 0 illisible",
         1,
         1,
         {0x1},
         0,
         0x10006,
         {"box Erreur sur détermination des capacités de sortie.", "tone 1000 300", format_absent},
         0},
        {"entree 0 illisible",
         1,
         1,
         {0x1},
         5,
         0,
         {"box Erreur sur détermination des capacités d'entrée."},
         1},
    };
    for (const Situation& situation : situations) {
        SCOPED_TRACE(situation.nom);
        // Made anew in the loop, so that one row's lines cannot reach the next row's comparison.
        simulation::Journal journal;
        simulation::Peripherique_wave_simule peripherique{journal};
        peripherique.entrees = situation.entrees;
        peripherique.sorties = situation.sorties;
        peripherique.formats_sorties = situation.formats_sorties;
        peripherique.echec_capacites_entree = situation.echec_capacites_entree;
        peripherique.echec_capacites_sortie = situation.echec_capacites_sortie;
        simulation::Boite_simulee boite{journal};
        support::Haut_parleur_simule sons{journal};
        Fonctions_wave wave{peripherique, boite};
        Pilote_son pilote{wave, sons.haut_parleur, boite};

        const bool carte_presente = pilote.Verifier_carte_son();
        EXPECT_EQ(journal.Lignes(), situation.journal);
        EXPECT_EQ(carte_presente, situation.carte_presente);
    }
}

} // namespace
} // namespace okavire
