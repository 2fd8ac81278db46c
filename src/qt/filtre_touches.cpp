/*
 * Empties the keyboard queue by running the event loop once with this object as an
 * application-wide filter, counting what it swallows; timers and paints are still handled during
 * that call, so their handlers may run.
 */
#include "qt/filtre_touches.h"

#include <QCoreApplication>
#include <QEvent>

namespace okavire::qt {

bool Filtre_touches::Retirer_touches_en_attente() {
    retirees_ = 0;
    QCoreApplication::instance()->installEventFilter(this);
    QCoreApplication::processEvents();
    // Removed at once, or later keys would be lost too.
    QCoreApplication::instance()->removeEventFilter(this);
    return retirees_ > 0;
}

bool Filtre_touches::eventFilter(QObject* objet, QEvent* evenement) {
    switch (evenement->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::InputMethod:
    case QEvent::ShortcutOverride:
        ++retirees_;
        return true;
    default:
        return QObject::eventFilter(objet, evenement);
    }
}

} // namespace okavire::qt
