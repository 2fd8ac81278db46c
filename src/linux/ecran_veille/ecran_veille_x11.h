#pragma once

#include "core/plateforme/ecran_veille.h"

namespace okavire::systeme {

// The X server's screen saver. It is on when its timeout is not zero; switching it off sets
// the timeout to zero, and switching it on again gives back the timeout read at start, so
// that the user finds the setting as it was. Without an X display it reads as off and
// nothing is written; so too when the program's window is not on X11 (natively on
// Wayland), where an X server beside the compositor (Xwayland) has no say over the
// session's screen saver: no display is opened then, which would start that server.
class Ecran_veille_x11 : public Ecran_veille {
  public:
    explicit Ecran_veille_x11(bool fenetre_sur_x11 = true) : fenetre_sur_x11_(fenetre_sur_x11) {}

    bool Est_actif() override;
    void Definir_actif(bool actif) override;

  private:
    bool fenetre_sur_x11_;
    // The timeout in seconds found at the last read that saw it on.
    int ancien_delai_ = 0;
};

} // namespace okavire::systeme
