// The screen held awake on the test's own Xvfb, with no desktop service on the test's own
// session bus: the X server's screen saver suspended, seen through its screen-saver
// extension, the user's timeout untouched.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "linux/ecran_veille/ecran_veille_session.h"
#include "linux/ecran_veille/suspension_x11.h"

// Last: Xlib's macros (None, Bool, Status...) would clash with Qt's names.
#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

namespace okavire::systeme {
namespace {

using namespace std::chrono_literals;

// The server's shortest timeout, in seconds.
constexpr int delai_court = 1;

// The session bus is reached through Qt, once its application exists; its answers come
// through Qt's event loop.
void Creer_application() {
    static int nombre_arguments = 1;
    static char nom[] = "okavire_linux_tests";
    static char* arguments[] = {nom, nullptr};
    static QCoreApplication application(nombre_arguments, arguments);
}

void Laisser_passer(std::chrono::milliseconds duree) {
    const auto fin = std::chrono::steady_clock::now() + duree;
    while (std::chrono::steady_clock::now() < fin) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}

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

void Xset(const std::string& arguments) {
    ASSERT_EQ(std::system(("xset s " + arguments).c_str()), 0);
}

// A hold shows only by its effect: woken, then left idle past the shortest timeout, the
// screen stays unblanked.
bool Tenu_eveille() {
    Xset("reset");
    Laisser_passer(1500ms);
    Display* affichage = XOpenDisplay(nullptr);
    XScreenSaverInfo informations{};
    XScreenSaverQueryInfo(affichage, DefaultRootWindow(affichage), &informations);
    XCloseDisplay(affichage);
    return informations.state != ScreenSaverOn;
}

class EcranVeille : public testing::Test {
  protected:
    void SetUp() override {
        Creer_application();
        Xset(std::to_string(delai_court));
    }
    void TearDown() override { Xset("600"); }
};

TEST_F(EcranVeille, SansServiceLeServeurXEstTenuPuisRendu) {
    Ecran_veille_session ecran(true);
    ASSERT_TRUE(ecran.Est_actif());
    ecran.Definir_actif(false);
    EXPECT_TRUE(Tenu_eveille());
    ecran.Definir_actif(true);
    EXPECT_FALSE(Tenu_eveille());
    EXPECT_EQ(Delai_selon_xset(), delai_court);
}

// Natively on Wayland: the X server beside the compositor is left alone.
TEST_F(EcranVeille, FenetreHorsX11LeServeurXNEstPasDemande) {
    Ecran_veille_session ecran(false);
    ecran.Definir_actif(false);
    EXPECT_FALSE(Tenu_eveille());
    ecran.Definir_actif(true);
    EXPECT_EQ(Delai_selon_xset(), delai_court);
}

TEST_F(EcranVeille, SansAffichageRienNEstDemande) {
    const std::string affichage = std::getenv("DISPLAY");
    unsetenv("DISPLAY");
    Suspension_x11 suspension;
    const bool suspendu = suspension.Suspendre();
    setenv("DISPLAY", affichage.c_str(), 1);
    EXPECT_FALSE(suspendu);
}

} // namespace
} // namespace okavire::systeme
