// The X server's screen saver, read and written through libX11 on the test's own Xvfb.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "linux/ecran_veille/ecran_veille_x11.h"

namespace okavire::systeme {
namespace {

// The timeout as `xset q` shows it, the way a user would check it.
int Delai_selon_xset() {
    FILE* sortie = popen("xset q | awk '/timeout:/ {print $2}'", "r");
    int delai = -1;
    if (sortie != nullptr) {
        if (fscanf(sortie, "%d", &delai) != 1) {
            delai = -1;
        }
        pclose(sortie);
    }
    return delai;
}

void Regler_xset(int delai) {
    ASSERT_EQ(std::system(("xset s " + std::to_string(delai)).c_str()), 0);
}

TEST(EcranVeilleX11, CoupeLEconomiseurPuisRendSonAncienDelai) {
    Regler_xset(420);
    Ecran_veille_x11 ecran;
    ASSERT_TRUE(ecran.Est_actif());
    ecran.Definir_actif(false);
    EXPECT_EQ(Delai_selon_xset(), 0);
    EXPECT_FALSE(Ecran_veille_x11().Est_actif());
    ecran.Definir_actif(true);
    EXPECT_EQ(Delai_selon_xset(), 420);
}

TEST(EcranVeilleX11, UnEconomiseurInactifNEstJamaisAllume) {
    Regler_xset(0);
    Ecran_veille_x11 ecran;
    EXPECT_FALSE(ecran.Est_actif());
    ecran.Definir_actif(true);
    EXPECT_EQ(Delai_selon_xset(), 0);
    Regler_xset(600);
}

TEST(EcranVeilleX11, SansAffichageRienNEstLuNiEcrit) {
    Regler_xset(300);
    const std::string affichage = std::getenv("DISPLAY");
    unsetenv("DISPLAY");
    Ecran_veille_x11 ecran;
    EXPECT_FALSE(ecran.Est_actif());
    ecran.Definir_actif(false);
    setenv("DISPLAY", affichage.c_str(), 1);
    EXPECT_EQ(Delai_selon_xset(), 300);
    Regler_xset(600);
}

// Natively on Wayland: the X server beside the compositor is neither read nor written.
TEST(EcranVeilleX11, FenetreHorsX11RienNEstLuNiEcrit) {
    Regler_xset(300);
    Ecran_veille_x11 ecran(false);
    EXPECT_FALSE(ecran.Est_actif());
    ecran.Definir_actif(false);
    ecran.Definir_actif(true);
    EXPECT_EQ(Delai_selon_xset(), 300);
    Regler_xset(600);
}

} // namespace
} // namespace okavire::systeme
