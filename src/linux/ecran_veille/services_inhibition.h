#pragma once

#include <QDBusMessage>
#include <QString>
#include <functional>
#include <vector>

namespace okavire::systeme {

// A desktop service that keeps the session awake when asked over the session bus: the call
// that asks (given a token that names the request, for a service that takes one), the
// signature of the answer it gives when it takes the request, whether its outcome comes
// later as the request's Response signal (the portal), and the call that gives the hold
// back, made from that answer. The bus ends the hold by itself when the program leaves it, a
// crash or a kill included.
struct Service_inhibition {
    std::function<QDBusMessage(const QString& jeton)> demande;
    QString signature_reponse;
    bool issue_par_signal;
    std::function<QDBusMessage(const QDBusMessage& reponse)> restitution;
};

// The services in the order they are asked: the desktop portal, the freedesktop screen saver,
// GNOME's session manager.
std::vector<Service_inhibition> Services_inhibition();

} // namespace okavire::systeme
