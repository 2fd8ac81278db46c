#pragma once

#include <stdexcept>
#include <string>

namespace okavire {

// An error raised by a platform service (the printer). It leaves the key's handling and
// is shown by the window framework's standard error box.
class Erreur_plateforme : public std::runtime_error {
  public:
    explicit Erreur_plateforme(const std::string& texte) : std::runtime_error(texte) {}
};

} // namespace okavire
