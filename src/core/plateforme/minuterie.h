#pragma once

namespace okavire {

// The window's 1 ms timer. It runs from the window's creation; each tick calls the
// editor's Tic_minuterie on the window's thread.
//
// Between its activation and its deactivation the timer may rest: the editor lets it rest
// after a tick that found nothing pending, and wakes it as soon as it starts something that
// needs ticks, so that an idle editor costs no processor time. Resting and waking never
// bring back a timer that was deactivated.
class Minuterie {
  public:
    virtual ~Minuterie() = default;
    virtual void Activer() = 0;
    virtual void Desactiver() = 0;
    // Ticks again from now on, unless deactivated. Cheap when it already ticks.
    virtual void Reveiller() = 0;
    // No tick until the next Reveiller or Activer.
    virtual void Reposer() = 0;
};

} // namespace okavire
