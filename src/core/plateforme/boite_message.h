#pragma once

#include <string>

namespace okavire {

// Modal message boxes. Both return once the user has closed the box; while a box is
// open the window's timer keeps ticking, and no key reaches the text area.
class Boite_message {
  public:
    virtual ~Boite_message() = default;
    // The editor's own error box: error icon, title "Erreur", one button "OK". UTF-8 text.
    virtual void Afficher_erreur(const std::string& texte) = 0;
    // The window framework's standard box for an error raised by a platform service
    // (the printer), showing the error's own text.
    virtual void Afficher_erreur_plateforme(const std::string& texte) = 0;
};

} // namespace okavire
