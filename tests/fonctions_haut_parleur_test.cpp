#include "core/haut_parleur/fonctions_haut_parleur.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "simulation/journal.h"
#include "simulation/materiel_simule.h"

namespace okavire {
namespace {

using Lignes = std::vector<std::string>;

class FonctionsHautParleur : public ::testing::Test {
  protected:
    simulation::Journal journal;
    simulation::Version_simulee version;
    simulation::Bip_simule bip{journal};
    simulation::Ports_simules ports{journal};
    simulation::Horloge_simulee horloge;
};

TEST_F(FonctionsHautParleur, LaFamilleAServiceDeTonaliteEstLIdentifiant2) {
    const struct {
        std::uint32_t identifiant;
        std::uint8_t plateforme_nt;
    } cas[] = {{0, 0}, {1, 0}, {2, 1}, {3, 0}, {0xFFFFFFFF, 0}};
    for (const auto [identifiant, plateforme_nt] : cas) {
        version.identifiant = identifiant;
        Fonctions_haut_parleur haut_parleur(version, bip, ports, horloge);
        EXPECT_EQ(haut_parleur.plateforme_nt, plateforme_nt) << identifiant;
        // Detected again later, the flag follows the system's answer.
        version.identifiant = identifiant == 2 ? 1 : 2;
        haut_parleur.Detecter_plateforme();
        EXPECT_EQ(haut_parleur.plateforme_nt, 1 - plateforme_nt) << identifiant;
    }
}

TEST_F(FonctionsHautParleur, AvecLeServiceDeTonaliteSeulLeServiceSonne) {
    version.identifiant = 2;
    Fonctions_haut_parleur haut_parleur(version, bip, ports, horloge);
    haut_parleur.etat_port_61 = 0x5A;
    haut_parleur.Tonalite(1000, 300);
    EXPECT_EQ(journal.Lignes(), Lignes{"tone 1000 300"});
    EXPECT_EQ(haut_parleur.etat_port_61, 0x5A);
}

TEST_F(FonctionsHautParleur, SansServiceLesPortsProgrammentLeHautParleur) {
    version.identifiant = 1;
    const struct {
        std::uint32_t frequence;
        std::uint16_t lecture_61;
        std::string diviseur_bas, diviseur_haut, allumage, extinction;
        std::uint8_t etat_port_61;
    } cas[] = {
        {1000, 0x30, "0xa9", "0x04", "0x33", "0x30", 0x30},
        {1000, 0x32, "0xa9", "0x04", "0x33", "0x30", 0x30},
        {1000, 0x31, "0xa9", "0x04", "0x33", "0x31", 0x31},
        // Only the low byte of the 16-bit read counts.
        {1000, 0x1230, "0xa9", "0x04", "0x33", "0x30", 0x30},
        // 1193180 / 18 = 66287 = 0x102EF: bits above 15 are dropped.
        {18, 0x30, "0xef", "0x02", "0x33", "0x30", 0x30},
    };
    for (const auto& c : cas) {
        journal.Effacer();
        ports.valeurs[0x61] = c.lecture_61;
        Fonctions_haut_parleur haut_parleur(version, bip, ports, horloge);
        haut_parleur.Tonalite(c.frequence, 1000);
        EXPECT_EQ(journal.Lignes(), (Lignes{"out 0x43 0xb6", "out 0x42 " + c.diviseur_bas,
                                            "out 0x42 " + c.diviseur_haut, "in 0x61",
                                            "out 0x61 " + c.allumage, "out 0x61 " + c.extinction}))
            << c.frequence << " Hz, port 0x61 read " << c.lecture_61;
        EXPECT_EQ(haut_parleur.etat_port_61, c.etat_port_61);
    }
}

// Without a rate the wait has nothing to count: it returns at once, whatever the number of
// milliseconds.
TEST_F(FonctionsHautParleur, AttenteSansCadenceRevientAussitot) {
    Fonctions_haut_parleur haut_parleur(version, bip, ports, horloge);
    const auto debut = std::chrono::steady_clock::now();
    for (const std::uint16_t ms : {0, 1000, 65535}) {
        haut_parleur.Attendre(ms);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - debut, std::chrono::milliseconds(500));
}

// A machine that turns the loop 4.6 million times a millisecond (measured on a 15-core
// desktop) needs more than 2^31 turns for the half-second between F12's properties.
TEST_F(FonctionsHautParleur, LesToursDAttenteDepassent2Puissance31SansBoucler) {
    const struct {
        std::uint16_t ms;
        std::int32_t iterations_par_ms;
        std::int64_t tours;
    } cas[] = {{0, 4586421, 0},
               {500, 4586421, 2293210500},
               {2, 0x40000000, 0x80000000},
               {65535, 0x7FFFFFFF, 65535LL * 0x7FFFFFFF}};
    for (const auto [ms, iterations_par_ms, tours] : cas) {
        EXPECT_EQ(Fonctions_haut_parleur::Tours_attente(ms, iterations_par_ms), tours) << ms;
    }
}

// A clock that gives the reads a test has scripted, and counts them.
class Horloge_scriptee {
  public:
    explicit Horloge_scriptee(std::vector<std::uint32_t> lectures)
        : lectures_(std::move(lectures)) {}
    std::uint32_t Lire() {
        if (suivante_ < lectures_.size()) {
            return lectures_[suivante_++];
        }
        // Read more often than scripted: a fast-moving clock ends any loop waiting on it.
        ADD_FAILURE() << "clock read more than " << lectures_.size() << " times";
        return lectures_.back() + 1000 * static_cast<std::uint32_t>(++suivante_);
    }
    bool Toutes_lues() const { return suivante_ == lectures_.size(); }

  private:
    std::vector<std::uint32_t> lectures_;
    std::size_t suivante_ = 0;
};

// The reads of one calibration: the clock is seen to change (t0 = debut + 1), the counting
// phase checks it after each block, reading times that climb to 279 ms and then 280 ms, so
// that it stops after `blocs` blocks of 200; the clock is seen to change again (t1), and the timing
// phase then takes `ecoule` ms. The count is thus 200 x blocs, and the timed loop makes count + 1
// iterations.
std::vector<std::uint32_t> Lectures_calibrage(std::uint32_t debut, int blocs,
                                              std::uint32_t ecoule) {
    const std::uint32_t t0 = debut + 1;
    std::vector<std::uint32_t> lectures = {debut, debut, t0};
    for (int bloc = 1; bloc < blocs; ++bloc) {
        lectures.push_back(t0 + 279 * static_cast<std::uint32_t>(bloc) /
                                    static_cast<std::uint32_t>(blocs - 1));
    }
    const std::uint32_t fin_comptage = t0 + 280;
    const std::uint32_t t1 = fin_comptage + 1;
    lectures.insert(lectures.end(), {fin_comptage, fin_comptage, t1, t1 + ecoule});
    return lectures;
}

TEST_F(FonctionsHautParleur, CalibrageDivisePuisAjouteUnTrentieme) {
    const struct {
        std::uint32_t debut;
        int blocs;
        std::uint32_t ecoule;
        std::int32_t iterations_par_ms;
    } cas[] = {
        {1000, 150, 10, 3100},       // 30001 / 10 = 3000, plus 3000 / 30
        {1000, 4, 27, 29},           // 801 / 27 = 29, plus 29 / 30 = 0
        {1000, 1, 0, 207},           // no tick elapsed counts as 1 ms: 201, plus 6
        {0x7FFFFF00, 150, 10, 3100}, // counting passes 2^31
        {0xFFFFFF00, 150, 10, 3100}, // counting wraps past 2^32
        {0xFFFFFEE0, 150, 10, 3100}, // timing wraps past 2^32
    };
    for (const auto [debut, blocs, ecoule, iterations_par_ms] : cas) {
        Horloge_scriptee scriptee(Lectures_calibrage(debut, blocs, ecoule));
        horloge.lecture = [&scriptee] { return scriptee.Lire(); };
        Fonctions_haut_parleur haut_parleur(version, bip, ports, horloge);
        haut_parleur.Calibrer_attente();
        EXPECT_EQ(haut_parleur.iterations_par_ms, iterations_par_ms) << "clock from " << debut;
        EXPECT_TRUE(scriptee.Toutes_lues()) << "clock from " << debut;
    }
}

} // namespace
} // namespace okavire
