#pragma once

#include <QLabel>
#include <array>
#include <functional>
#include <utility>

#include "core/plateforme/etiquettes.h"

namespace okavire::qt {

// The four labels the editor writes to, in the order of the Etiquette enumeration. A new
// identity caption is followed by `sur_identite`, which sizes the labels' font to it.
class Etiquettes_qt : public Etiquettes {
  public:
    Etiquettes_qt(std::array<QLabel*, 4> etiquettes, std::function<void()> sur_identite)
        : etiquettes_(etiquettes), sur_identite_(std::move(sur_identite)) {}
    void Definir_legende(Etiquette etiquette, const std::string& legende) override;
    void Rafraichir(Etiquette etiquette) override;

  private:
    QLabel& Label(Etiquette etiquette) const;

    std::array<QLabel*, 4> etiquettes_;
    std::function<void()> sur_identite_;
};

} // namespace okavire::qt
