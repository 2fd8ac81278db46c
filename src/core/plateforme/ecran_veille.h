#pragma once

namespace okavire {

// The screen saver of the user's session, held off while the editor runs.
class Ecran_veille {
  public:
    virtual ~Ecran_veille() = default;
    // Whether the session has a screen saver that the editor can hold off.
    virtual bool Est_actif() = 0;
    // Off holds the screen saver off, on lets it act again. The user's own setting is left
    // as it is, and a hold ends with the program at the latest, however the program ends.
    virtual void Definir_actif(bool actif) = 0;
};

} // namespace okavire
