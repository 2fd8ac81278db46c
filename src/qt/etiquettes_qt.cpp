/*
 * Writes captions into the labels, using the enumerator's value as array index, so array and
 * enumeration must keep the same order.
 */
#include "qt/etiquettes_qt.h"

namespace okavire::qt {

void Etiquettes_qt::Definir_legende(Etiquette etiquette, const std::string& legende) {
    Label(etiquette).setText(QString::fromStdString(legende));
    // The giant label keeps its own font, outside the fitting.
    if (etiquette != Etiquette::gros_caractere) {
        sur_identite_();
    }
}

void Etiquettes_qt::Rafraichir(Etiquette etiquette) {
    Label(etiquette).repaint();
}

QLabel& Etiquettes_qt::Label(Etiquette etiquette) const {
    return *etiquettes_[static_cast<std::size_t>(etiquette)];
}

} // namespace okavire::qt
