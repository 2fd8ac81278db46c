/*
 * Drives the sound driver against a simulated wave device, loudspeaker and message box that write
 * to one shared journal, so a test can check the order of calls across them. Time moves only when
 * a test advances the device. A clip goes from Jouer_son, which opens, prepares and writes, to the
 * ticks, which notice its end and then reset, unprepare and close its opening. Failures are
 * injected as result codes set on the device before the call. The device's counts of unclosed
 * openings and cut buffers confirm what the driver reports.
 */
#include "core/son/pilote_son.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "simulation/interface_simulee.h"
#include "simulation/materiel_simule.h"
#include "simulation/wave_simule.h"
#include "support/haut_parleur_simule.h"

namespace okavire {
namespace {

using simulation::Boite_simulee;
using simulation::Journal;
using simulation::Peripherique_wave_simule;
using Lignes = std::vector<std::string>;

// A clip lasting so many ms whose bytes start with its name, so that the journal tells
// which clip played.
std::string Clip(const std::string& nom, std::uint32_t ms) {
    // The length is rounded down to whole bytes: 100 ms gives 1102 bytes and 10 ms gives 110, both
    // a little short, so the clip is over by the tick of its last ms. The name needs room: 1 ms
    // leaves 11 bytes, enough for "A.PHO", but 0 ms leaves an empty clip.
    std::string clip = nom;
    clip.resize(ms * 11025 / 1000, '\x80');
    return clip;
}

class PiloteSon : public ::testing::Test {
  protected:
    PiloteSon() {
        // pilote already exists when these are set, which works because the format is taken from
        // wave at each opening.
        wave.frequence_echantillonnage = 11025;
        wave.echantillons_8_bits = 1;
    }

    // What one tick of the timer does with the playback.
    void Tic() {
        pilote.Ramasser_ouvertures();
        if (!pilote.Son_termine()) {
            pilote.Verifier_fin_son();
        }
    }

    // Lets so many ms pass, with a tick at each.
    void Laisser_passer(std::uint32_t ms) {
        for (std::uint32_t i = 0; i < ms; ++i) {
            // Time passes before the tick, so a clip of n ms is seen as over by the n-th tick, not
            // one later.
            peripherique.Avancer(1);
            Tic();
        }
    }

    // Declaration order matters: the journal comes first because the simulated parts are built on
    // it, and pilote comes last so that it is destroyed first, while the device and the box it may
    // need for a release still exist.
    Journal journal;
    Peripherique_wave_simule peripherique{journal};
    Boite_simulee boite{journal};
    support::Haut_parleur_simule sons{journal};
    Fonctions_wave wave{peripherique, boite};
    Pilote_son pilote{wave, sons.haut_parleur, boite};
};

TEST_F(PiloteSon, UnClipOuvreEcritPuisLibereAuPremierTicApresSaFin) {
    pilote.Jouer_son("A.PHO");
    EXPECT_EQ(journal.Lignes(), (Lignes{"wave open 1", "wave prepare 1", "play A.PHO"}));
    EXPECT_FALSE(pilote.Son_termine());
    Tic();
    EXPECT_FALSE(pilote.Son_termine());
    EXPECT_EQ(pilote.Ouvertures_en_cours(), 1u);

    // Five bytes at 11025 a second last under half a ms, so one ms is enough to end the clip.
    Laisser_passer(1);
    EXPECT_EQ(journal.Lignes(), (Lignes{"wave open 1", "wave prepare 1", "play A.PHO",
                                        "wave reset 1", "wave unprepare 1", "wave close 1"}));
    EXPECT_TRUE(pilote.Son_termine());
    EXPECT_EQ(pilote.Ouvertures_en_cours(), 0u);
    EXPECT_EQ(peripherique.Ouvertures_non_fermees(), 0u);
    EXPECT_EQ(peripherique.tampons_coupes, 0u);
}

TEST_F(PiloteSon, LeFormatDOuvertureSuitLaLargeurDEchantillon) {
    // Going from 1 to 2 bytes a sample doubles the byte rate, 11025 x 2 = 22050, and leaves the
    // sampling rate alone.
    const Format_wave huit_bits{1, 1, 11025, 11025, 1, 8};
    const Format_wave seize_bits{1, 1, 11025, 22050, 2, 16};
    pilote.Jouer_son("A.PHO");
    wave.echantillons_8_bits = 0;
    pilote.Jouer_son("B.PHO");
    EXPECT_EQ(peripherique.demandes_ouverture,
              (std::vector<Peripherique_wave_simule::Demande_ouverture>{{0, huit_bits},
                                                                        {0, seize_bits}}));
}

TEST_F(PiloteSon, UnClipDureSaLongueurA11025OctetsParSeconde) {
    const std::pair<std::string, std::uint32_t> cas[] = {{std::string(1, '\x80'), 1},
                                                         {std::string(11025, '\x80'), 1000}};
    for (const auto& [clip, duree_ms] : cas) {
        SCOPED_TRACE(clip.size());
        pilote.Jouer_son(clip);
        // A tick before any time has passed must not end even a clip of one byte.
        Tic();
        Laisser_passer(duree_ms - 1);
        EXPECT_FALSE(pilote.Son_termine());
        EXPECT_EQ(pilote.Ouvertures_en_cours(), 1u);
        Laisser_passer(1);
        EXPECT_TRUE(pilote.Son_termine());
        EXPECT_EQ(pilote.Ouvertures_en_cours(), 0u);
        EXPECT_EQ(journal.Filtrer("play ").back(), "play " + clip);
    }
    EXPECT_EQ(peripherique.Ouvertures_non_fermees(), 0u);
}

// Two clips started 20 ms apart: both heard from their start, each released at its own
// end and never cut short; son_termine follows the second one.
class DeuxClips : public PiloteSon {
  protected:
    // The ms at which each opening was closed and son_termine came back to 1.
    std::map<std::string, std::uint32_t> Instants_des_fins(std::uint32_t duree_second) {
        const std::string premier = Clip("A.PHO", 100);
        const std::string second = Clip("B.PHO", duree_second);
        pilote.Jouer_son(premier);
        peripherique.Avancer(20);
        pilote.Jouer_son(second);
        std::map<std::string, std::uint32_t> instants;
        // The clock stands at 20 here, so the first tick falls at ms 21; 200 leaves room past the
        // latest end expected, 20 + 100 = 120.
        for (std::uint32_t maintenant = 21; maintenant <= 200; ++maintenant) {
            Laisser_passer(1);
            for (const auto& ligne : journal.Filtrer("wave close")) {
                // The journal keeps its lines, so a close is found again at each later ms;
                // try_emplace retains the first ms it was seen.
                instants.try_emplace(ligne, maintenant);
            }
            if (pilote.Son_termine()) {
                instants.try_emplace("son_termine", maintenant);
            }
        }
        EXPECT_EQ(journal.Filtrer("play "), (Lignes{"play " + premier, "play " + second}));
        EXPECT_EQ(pilote.Ouvertures_en_cours(), 0u);
        EXPECT_EQ(peripherique.Ouvertures_non_fermees(), 0u);
        EXPECT_EQ(peripherique.tampons_coupes, 0u);
        return instants;
    }
};

TEST_F(DeuxClips, LeSecondFinissantApresLePremier) {
    EXPECT_EQ(Instants_des_fins(100),
              (std::map<std::string, std::uint32_t>{
                  {"wave close 1", 100}, {"wave close 2", 120}, {"son_termine", 120}}));
}

TEST_F(DeuxClips, LeSecondFinissantAvantLePremier) {
    // The second clip ends at 20 + 30 = 50 and brings son_termine back while the first has 50 ms
    // left. From then on Tic only collects openings, and that alone must close the first one.
    EXPECT_EQ(Instants_des_fins(30),
              (std::map<std::string, std::uint32_t>{
                  {"wave close 1", 100}, {"wave close 2", 50}, {"son_termine", 50}}));
}

TEST_F(PiloteSon, UneOuvertureRefuseeLaisseLEtatCommeAvant) {
    // The journal shows the full code, 0x10004 = 65540, while the box shows 4, without the 0x10000
    // part. A plain 4 further down therefore gives the same box.
    peripherique.echec_ouverture = 0x10004;
    pilote.Jouer_son("A.PHO");
    EXPECT_EQ(journal.Lignes(),
              (Lignes{"wave open -> 65540", "box Erreur ouverture sortie son n°:4"}));
    EXPECT_TRUE(pilote.Son_termine());
    EXPECT_EQ(pilote.Ouvertures_en_cours(), 0u);

    // Refused while another clip plays: that clip is still the one followed.
    peripherique.echec_ouverture = 0;
    pilote.Jouer_son(Clip("P.PHO", 10));
    peripherique.echec_ouverture = 4;
    pilote.Jouer_son("B.PHO");
    EXPECT_EQ(journal.Filtrer("box "), (Lignes{"box Erreur ouverture sortie son n°:4",
                                               "box Erreur ouverture sortie son n°:4"}));
    EXPECT_EQ(journal.Filtrer("play ").size(), 1u);
    EXPECT_FALSE(pilote.Son_termine());
    Laisser_passer(10);
    EXPECT_TRUE(pilote.Son_termine());
    EXPECT_EQ(pilote.Ouvertures_en_cours(), 0u);
    EXPECT_EQ(peripherique.Ouvertures_non_fermees(), 0u);
}

// A clip the device refused to queue is never heard: son_termine stays 0 until a later
// clip has played to its end, and the refused opening is released after it.
TEST_F(PiloteSon, UnePreparationOuUneEcritureRefuseeAttendLaFinDUnClipSuivant) {
    struct Cas {
        Resultat_wave echec_preparation;
        Resultat_wave echec_ecriture;
        Lignes boites;
    };
    // A refused prepare does not stop the write: it is still tried and answered with 34, hence two
    // boxes in the first case.
    const Cas cas[] = {
        {0x1000B,
         0,
         {"box Erreur préparation header n°:11", "box Erreur de restitution des données n°34"}},
        {0, 7, {"box Erreur de restitution des données n°7"}},
    };
    for (const auto& [echec_preparation, echec_ecriture, boites] : cas) {
        SCOPED_TRACE(boites.front());
        journal.Effacer();
        peripherique.echec_preparation = echec_preparation;
        peripherique.echec_ecriture = echec_ecriture;
        pilote.Jouer_son("A.PHO");
        EXPECT_EQ(journal.Filtrer("box "), boites);
        EXPECT_TRUE(journal.Filtrer("play ").empty());
        EXPECT_FALSE(pilote.Son_termine());

        // With the failures cleared B can play; the 50 ms before it show that time alone does not
        // end A.
        peripherique.echec_preparation = 0;
        peripherique.echec_ecriture = 0;
        Laisser_passer(50);
        EXPECT_FALSE(pilote.Son_termine());
        pilote.Jouer_son(Clip("B.PHO", 10));
        Laisser_passer(10);
        EXPECT_TRUE(pilote.Son_termine());
        Tic();
        EXPECT_EQ(pilote.Ouvertures_en_cours(), 0u);
        EXPECT_EQ(peripherique.Ouvertures_non_fermees(), 0u);
    }
}

TEST_F(PiloteSon, DesClipsJamaisEntendusNeSAccumulentPas) {
    // The failure stays set for all five clips. Ticks release the openings that a newer clip has
    // replaced, so five boxes leave one opening, the newest.
    peripherique.echec_ecriture = 7;
    for (int i = 0; i < 5; ++i) {
        pilote.Jouer_son("A.PHO");
        Tic();
    }
    EXPECT_EQ(journal.Filtrer("box ").size(), 5u);
    EXPECT_FALSE(pilote.Son_termine());
    EXPECT_EQ(pilote.Ouvertures_en_cours(), 1u);
    EXPECT_EQ(peripherique.Ouvertures_non_fermees(), 1u);
}

TEST_F(PiloteSon, UneLiberationRefuseeVaJusquAuBoutEtTermineLeClip) {
    // Each step of the release is refused and the next is still tried, giving three boxes in the
    // order reset, unprepare, close. The driver drops the opening even though its close failed, so
    // the clip does not stay unfinished.
    peripherique.echec_reinitialisation = 0x10003;
    peripherique.echec_retrait = 5;
    peripherique.echec_fermeture = 9;
    pilote.Jouer_son("A.PHO");
    Laisser_passer(1);
    EXPECT_EQ(journal.Filtrer("box "),
              (Lignes{"box Erreur d'arrêt de restitution des données n°3",
                      "box Erreur de suppression de header de sortie n°5",
                      "box Erreur lors de fermeture du device de sortie n°9"}));
    EXPECT_TRUE(pilote.Son_termine());
    EXPECT_EQ(pilote.Ouvertures_en_cours(), 0u);
}

TEST_F(PiloteSon, UnTicPendantLaBoiteDeLiberationNeLibereRienDeuxFois) {
    peripherique.echec_reinitialisation = 3;
    bool premiere_boite = true;
    // Runs a tick while the box is up, as a timer does inside a box's own event loop. The flag
    // limits this to the first box, so that a box shown by the inner tick cannot recurse. The
    // lambda refers to a local, so no box may appear after the test body ends.
    boite.pendant_affichage = [&] {
        if (std::exchange(premiere_boite, false)) {
            Tic();
        }
    };
    pilote.Jouer_son("A.PHO");
    Laisser_passer(1);
    EXPECT_EQ(journal.Filtrer("wave close"), Lignes{"wave close 1"});
    EXPECT_EQ(journal.Filtrer("box ").size(), 1u);
    EXPECT_TRUE(pilote.Son_termine());
    EXPECT_EQ(pilote.Ouvertures_en_cours(), 0u);
}

// While B's prepare error is shown, the timer ticks, notices that the clip before (an
// empty one) is over, and starts D: none of that touches B, whose write still goes to its
// own opening.
TEST_F(PiloteSon, LesTicsPendantLaBoiteDUnClipEnPreparationLeLaissentEnPaix) {
    // An empty clip makes no device opening, which is why B gets number 1 and D number 2.
    pilote.Jouer_son("");
    peripherique.echec_preparation = 11;
    bool premiere_boite = true;
    boite.pendant_affichage = [&] {
        // B's write error brings a second box, which must not start D again.
        if (!std::exchange(premiere_boite, false)) {
            return;
        }
        peripherique.echec_preparation = 0;
        Tic();
        EXPECT_TRUE(pilote.Son_termine());
        pilote.Jouer_son("D.PHO");
        Tic();
    };
    pilote.Jouer_son("B.PHO");
    EXPECT_EQ(journal.Lignes(),
              (Lignes{"wave open 1", "wave prepare 1 -> 11", "box Erreur préparation header n°:11",
                      "wave open 2", "wave prepare 2", "play D.PHO", "wave write 1 -> 34",
                      "box Erreur de restitution des données n°34"}));
    EXPECT_FALSE(pilote.Son_termine());

    // D ends and goes; B, the newest, is never heard, until a later clip has ended.
    Laisser_passer(1);
    EXPECT_EQ(pilote.Ouvertures_en_cours(), 1u);
    EXPECT_FALSE(pilote.Son_termine());
    pilote.Jouer_son("E.PHO");
    Laisser_passer(2);
    EXPECT_TRUE(pilote.Son_termine());
    EXPECT_EQ(pilote.Ouvertures_en_cours(), 0u);
    EXPECT_EQ(peripherique.Ouvertures_non_fermees(), 0u);
}

TEST_F(PiloteSon, UnClipVideEstFiniAussitotSansToucherAuPeripherique) {
    pilote.Jouer_son("");
    EXPECT_FALSE(pilote.Son_termine());
    EXPECT_EQ(pilote.Ouvertures_en_cours(), 1u);
    Tic();
    EXPECT_TRUE(pilote.Son_termine());
    EXPECT_EQ(pilote.Ouvertures_en_cours(), 0u);
    EXPECT_TRUE(journal.Lignes().empty());
}

TEST_F(PiloteSon, LaFinDuProgrammeArreteEtFermeCeQuiJoueEncore) {
    {
        // Leaving the scope destroys this driver 10 ms into a 100 ms clip: the release then
        // happens without any tick and cuts the one buffer still playing.
        Pilote_son pilote_court{wave, sons.haut_parleur, boite};
        pilote_court.Jouer_son(Clip("A.PHO", 100));
        peripherique.Avancer(10);
    }
    EXPECT_EQ(journal.Filtrer("wave "), (Lignes{"wave open 1", "wave prepare 1", "wave reset 1",
                                                "wave unprepare 1", "wave close 1"}));
    EXPECT_EQ(peripherique.Ouvertures_non_fermees(), 0u);
    EXPECT_EQ(peripherique.tampons_coupes, 1u);
}

} // namespace
} // namespace okavire
