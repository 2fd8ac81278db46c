#pragma once

namespace okavire {

// The editor's window as the editor drives it.
class Fenetre {
  public:
    virtual ~Fenetre() = default;
    // Closes the window, which ends the message loop and the program with exit code 0.
    virtual void Fermer() = 0;
    // Repaints the whole window at once.
    virtual void Rafraichir() = 0;
    // Removes one key message (key-down, key-up, character) waiting for the window or
    // its text area, without dispatching it; false when none was waiting.
    virtual bool Retirer_message_touche() = 0;
};

} // namespace okavire
