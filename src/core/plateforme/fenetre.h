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
    // Removes key messages (key-down, key-up, character) waiting for the window or its text
    // area, without dispatching them: at least one, perhaps every one waiting at once (the
    // Qt window drops them all at its first call). False when none was removed; the caller
    // calls again until then.
    virtual bool Retirer_message_touche() = 0;
};

} // namespace okavire
