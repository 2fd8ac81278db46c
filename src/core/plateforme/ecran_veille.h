#pragma once

namespace okavire {

// The screen-saver setting of the user's session.
class Ecran_veille {
  public:
    virtual ~Ecran_veille() = default;
    virtual bool Est_actif() = 0;
    // Writes the setting so that it lasts beyond the program.
    virtual void Definir_actif(bool actif) = 0;
};

} // namespace okavire
