#pragma once

namespace okavire {

// The window's 1 ms timer. It runs from the window's creation; each tick calls the
// editor's Timer1Timer on the window's thread.
class Minuterie {
  public:
    virtual ~Minuterie() = default;
    virtual void Activer() = 0;
    virtual void Desactiver() = 0;
};

} // namespace okavire
