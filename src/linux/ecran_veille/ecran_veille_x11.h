#pragma once

#include "core/plateforme/ecran_veille.h"

namespace okavire::systeme {

// The X server's screen saver. It is on when its timeout is not zero; switching it off sets
// the timeout to zero, and switching it on again gives back the timeout read at start, so
// that the user finds the setting as it was. Without an X display it reads as off and
// nothing is written.
class Ecran_veille_x11 : public Ecran_veille {
  public:
    bool Est_actif() override;
    void Definir_actif(bool actif) override;

  private:
    // The timeout in seconds found at the last read that saw it on.
    int ancien_delai_ = 0;
};

} // namespace okavire::systeme
