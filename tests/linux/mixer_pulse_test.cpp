// The volume unit through the real libasound on the test's PulseAudio server: the card shows
// "Master" (the null sink `nul`, 0 to 65536) and "Capture", and pactl reads what was set.
#include <alsa/asoundlib.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>

#include "linux/mixer_carte.h"
#include "linux/son_outils.h"

namespace okavire::test {
namespace {

std::string Sortie(const std::string& commande) {
    std::string sortie;
    FILE* flux = popen(commande.c_str(), "r");
    if (flux == nullptr) {
        return sortie;
    }
    char tampon[256];
    while (std::fgets(tampon, sizeof tampon, flux) != nullptr) {
        sortie += tampon;
    }
    pclose(flux);
    return sortie;
}

// The sink's raw volume as pactl reads it ("Volume: mono: 65500 / 100% / ..."), -1 if none.
long Volume_puits() {
    std::smatch trouve;
    const std::string sortie = Sortie("pactl get-sink-volume nul");
    return std::regex_search(sortie, trouve, std::regex(R"(:\s*(\d+)\s*/)"))
               ? std::stol(trouve[1].str())
               : -1;
}

bool Puits_muet() {
    return Sortie("pactl get-sink-mute nul").find("yes") != std::string::npos;
}

void Regler_puits(long volume, bool muet) {
    ASSERT_EQ(std::system(("pactl set-sink-volume nul " + std::to_string(volume) +
                           " && pactl set-sink-mute nul " + (muet ? "1" : "0"))
                              .c_str()),
              0);
}

class MixerPulse : public ::testing::Test {
  protected:
    void SetUp() override {
        snd_config_update_free_global(); // the server's configuration, whatever ran before
        Regler_puits(volume_utilisateur, true);
    }

    static constexpr long volume_utilisateur = 26214; // 40 %
    Politique_mixer politique;
};

// The range reaching 65536, each step is 655 × its percentage.
TEST_F(MixerPulse, DemarrageSixPasEtDepart) {
    politique.Demarrer();
    EXPECT_TRUE(politique.journal.Lignes().empty());
    EXPECT_EQ(Volume_puits(), 65500);
    EXPECT_FALSE(Puits_muet());

    const std::pair<std::uint8_t, long> pas[] = {{2, 32750}, {3, 16375}, {4, 10480},
                                                 {5, 6550},  {6, 5240},  {1, 65500}};
    for (const auto& [niveau, volume] : pas) {
        politique.Pas(niveau);
        EXPECT_EQ(Volume_puits(), volume) << int{niveau};
        EXPECT_FALSE(Puits_muet());
    }

    politique.Quitter();
    EXPECT_EQ(Volume_puits(), volume_utilisateur);
    EXPECT_TRUE(Puits_muet());
}

TEST_F(MixerPulse, UnAutreProgrammeChangeLeVolumeLeDepartRendCeluiDeLUtilisateur) {
    politique.Demarrer();
    Regler_puits(12345, false);
    politique.Pas(3);
    EXPECT_EQ(Volume_puits(), 16375);
    Regler_puits(54321, false);
    politique.Quitter();
    EXPECT_EQ(Volume_puits(), volume_utilisateur);
    EXPECT_TRUE(Puits_muet());
}

// The card read ahead while the program starts: what another program changes after that
// reading is what the start-up saves, and what leaving gives back.
TEST_F(MixerPulse, CarteLueDAvanceVoitCeQuiAChangeDepuis) {
    politique.carte.Lire_d_avance();
    Regler_puits(13107, false);
    politique.Demarrer();
    EXPECT_TRUE(politique.journal.Lignes().empty());
    EXPECT_EQ(Volume_puits(), 65500);
    politique.Quitter();
    EXPECT_EQ(Volume_puits(), 13107);
    EXPECT_FALSE(Puits_muet());
}

// The card is kept open from one step to the next: a server started again in between must
// be found again, not written through the closed connection.
TEST_F(MixerPulse, ServeurRelanceEntreDeuxPasLeVolumeSuit) {
    politique.Demarrer();
    politique.Pas(2);
    ASSERT_TRUE(systeme::essai::Serveur_son::Arreter());
    ASSERT_TRUE(systeme::essai::Serveur_son::Demarrer());
    politique.Pas(3);
    EXPECT_TRUE(politique.journal.Lignes().empty());
    EXPECT_EQ(Volume_puits(), 16375);
}

} // namespace
} // namespace okavire::test
