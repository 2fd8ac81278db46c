#pragma once

#include <QLabel>
#include <array>

#include "core/plateforme/etiquettes.h"

namespace okavire::qt {

// The four labels the editor writes to, in the order of the Etiquette enumeration.
class Etiquettes_qt : public Etiquettes {
  public:
    explicit Etiquettes_qt(std::array<QLabel*, 4> etiquettes) : etiquettes_(etiquettes) {}
    void Definir_legende(Etiquette etiquette, const std::string& legende) override;
    void Rafraichir(Etiquette etiquette) override;

  private:
    QLabel& Label(Etiquette etiquette) const;

    std::array<QLabel*, 4> etiquettes_;
};

} // namespace okavire::qt
