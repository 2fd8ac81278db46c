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
    desactivee_ = false;
    minuteur_.start();
}

void Minuterie_qt::Desactiver() {
    desactivee_ = true;
    minuteur_.stop();
}

// Started again only when stopped: restarting a running timer would put its next tick off.
void Minuterie_qt::Reveiller() {
    if (!desactivee_ && !minuteur_.isActive()) {
        minuteur_.start();
    }
}

void Minuterie_qt::Reposer() {
    minuteur_.stop();
}

void Minuterie_qt::Relancer_si_active() {
    if (!desactivee_) {
        minuteur_.start();
    }
}

} // namespace okavire::qt
