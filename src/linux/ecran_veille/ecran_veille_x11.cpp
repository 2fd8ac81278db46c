#include "linux/ecran_veille/ecran_veille_x11.h"

#include <X11/Xlib.h>

#include <memory>

namespace okavire::systeme {
namespace {

struct Fermeture_affichage {
    void operator()(Display* affichage) const { XCloseDisplay(affichage); }
};
using Affichage = std::unique_ptr<Display, Fermeture_affichage>;

// A connection for one read or write; the setting belongs to the server, not to it.
Affichage Ouvrir_affichage() {
    return Affichage(XOpenDisplay(nullptr));
}

struct Reglage {
    int delai = 0;
    int intervalle = 0;
    int noircir = 0;
    int expositions = 0;
};

Reglage Lire(Display* affichage) {
    Reglage reglage;
    XGetScreenSaver(affichage, &reglage.delai, &reglage.intervalle, &reglage.noircir,
                    &reglage.expositions);
    return reglage;
}

} // namespace

bool Ecran_veille_x11::Est_actif() {
    if (!fenetre_sur_x11_) {
        return false;
    }
    const Affichage affichage = Ouvrir_affichage();
    if (!affichage) {
        return false;
    }
    const int delai = Lire(affichage.get()).delai;
    if (delai != 0) {
        ancien_delai_ = delai;
    }
    return delai != 0;
}

void Ecran_veille_x11::Definir_actif(bool actif) {
    // Switching on needs a timeout to give back: with none read, the setting stays as it is.
    if (!fenetre_sur_x11_ || (actif && ancien_delai_ == 0)) {
        return;
    }
    const Affichage affichage = Ouvrir_affichage();
    if (!affichage) {
        return;
    }
    const Reglage reglage = Lire(affichage.get());
    XSetScreenSaver(affichage.get(), actif ? ancien_delai_ : 0, reglage.intervalle, reglage.noircir,
                    reglage.expositions);
    XSync(affichage.get(), False);
}

} // namespace okavire::systeme
