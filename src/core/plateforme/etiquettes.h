#pragma once

#include <string>

namespace okavire {

// The window's labels that the editor writes to: the giant glyph of the last character and
// the three identity captions.
enum class Etiquette { gros_caractere, nom_du_produit, auteur, utilisateur };

class Etiquettes {
  public:
    virtual ~Etiquettes() = default;
    // The caption is given in UTF-8.
    virtual void Definir_legende(Etiquette etiquette, const std::string& legende) = 0;
    // Repaints the label at once, before the caller goes on.
    virtual void Rafraichir(Etiquette etiquette) = 0;
};

} // namespace okavire
