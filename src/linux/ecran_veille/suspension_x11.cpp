#include "linux/ecran_veille/suspension_x11.h"

#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>

#include <utility>

namespace okavire::systeme {

void Suspension_x11::Fermeture::operator()(_XDisplay* affichage) const {
    XCloseDisplay(affichage);
}

bool Suspension_x11::Suspendre() {
    if (affichage_) {
        return true;
    }
    std::unique_ptr<_XDisplay, Fermeture> affichage(XOpenDisplay(nullptr));
    if (!affichage) {
        return false;
    }
    // A request the server does not know would end the program through Xlib's default error
    // handler: the version is checked first.
    int evenement = 0;
    int erreur = 0;
    int majeure = 0;
    int mineure = 0;
    if (!XScreenSaverQueryExtension(affichage.get(), &evenement, &erreur) ||
        !XScreenSaverQueryVersion(affichage.get(), &majeure, &mineure) ||
        std::pair(majeure, mineure) < std::pair(1, 1)) {
        return false;
    }
    XScreenSaverSuspend(affichage.get(), True);
    XSync(affichage.get(), False);
    affichage_ = std::move(affichage);
    return true;
}

} // namespace okavire::systeme
