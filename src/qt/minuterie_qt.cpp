#include "qt/minuterie_qt.h"

namespace okavire::qt {

Minuterie_qt::Minuterie_qt() {
    minuteur_.setTimerType(Qt::PreciseTimer);
    minuteur_.setInterval(intervalle_ms);
    QObject::connect(&minuteur_, &QTimer::timeout, [this] {
        if (tic_) {
            tic_();
        }
    });
    minuteur_.start();
}

void Minuterie_qt::Activer() {
    minuteur_.start();
}

void Minuterie_qt::Desactiver() {
    minuteur_.stop();
}

void Minuterie_qt::Relancer_si_active() {
    if (minuteur_.isActive()) {
        minuteur_.start();
    }
}

} // namespace okavire::qt
