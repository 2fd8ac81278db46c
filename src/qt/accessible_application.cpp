/*
 * Registers a factory that answers for the application object alone; null for any other object
 * leaves Qt to look elsewhere for its interface.
 */
#include "qt/accessible_application.h"

#include <QCoreApplication>

#include "qt/disposition.h"

namespace okavire::qt {
namespace {

QAccessibleInterface* Fabrique(const QString&, QObject* objet) {
    // Without the null test, a null object would match instance() while no application exists.
    if (objet != nullptr && objet == QCoreApplication::instance()) {
        return new Accessible_application();
    }
    return nullptr;
}

} // namespace

QString Accessible_application::text(QAccessible::Text genre) const {
    if (genre == QAccessible::Name) {
        return QString::fromUtf8(disposition::titre);
    }
    return QAccessibleApplication::text(genre);
}

void Installer_accessibilite_application() {
    QAccessible::removeFactory(Fabrique);
    QAccessible::installFactory(Fabrique);
}

} // namespace okavire::qt
