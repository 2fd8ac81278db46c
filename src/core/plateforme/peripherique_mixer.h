#pragma once

namespace okavire {

// The sound card's mixer device (filled in with the mixer work).
class Peripherique_mixer {
  public:
    virtual ~Peripherique_mixer() = default;
};

} // namespace okavire
