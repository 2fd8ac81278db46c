#pragma once

#include <memory>

struct _XDisplay;

namespace okavire::systeme {

// The X server's own screen saver held off through its screen-saver extension (version 1.1
// and later): the suspension lasts while the connection that asked it stays open, and the
// server ends it with that connection, however the program ends. The user's timeout is
// neither read nor written.
class Suspension_x11 {
  public:
    // False when no X display opens or its server has no suspension.
    bool Suspendre();
    // Closes the connection, which ends the suspension.
    void Reprendre() { affichage_.reset(); }

  private:
    struct Fermeture {
        void operator()(_XDisplay* affichage) const;
    };
    std::unique_ptr<_XDisplay, Fermeture> affichage_;
};

} // namespace okavire::systeme
