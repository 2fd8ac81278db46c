#pragma once

#include <QTimer>
#include <functional>

#include "core/plateforme/minuterie.h"

namespace okavire::qt {

// The window's 1 ms timer: a precise Qt timer, running from its creation. Each tick calls
// the function given to Sur_tic (the editor's tick), on the window's thread. A resting
// timer is a stopped Qt timer, which costs nothing; a deactivated one stays stopped.
class Minuterie_qt : public Minuterie {
  public:
    static constexpr int intervalle_ms = 1;

    Minuterie_qt();
    void Activer() override;
    void Desactiver() override;
    void Reveiller() override;
    void Reposer() override;

    void Sur_tic(std::function<void()> tic) { tic_ = std::move(tic); }
    // Whether it ticks now.
    bool Est_active() const { return minuteur_.isActive(); }
    // Qt gives a timer no tick while its own tick handler waits in a modal box; starting it
    // again before the box opens keeps it ticking there, as it does whenever a box is open,
    // resting or not, until it is deactivated.
    void Relancer_si_active();

  private:
    QTimer minuteur_;
    std::function<void()> tic_;
    bool desactivee_ = false;
};

} // namespace okavire::qt
