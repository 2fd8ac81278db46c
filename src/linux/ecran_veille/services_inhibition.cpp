#include "linux/ecran_veille/services_inhibition.h"

#include <QDBusObjectPath>
#include <QVariantMap>

namespace okavire::systeme {
namespace {

// The name the desktop files the request under, and the reason it may show the user.
const QString application = QStringLiteral("okavire");
const QString raison = QStringLiteral("Édition en cours : l'écran reste allumé pour la lecture");
// The session going idle (the screen saver's blanking), in the flags of the portal and of
// GNOME's session manager.
constexpr uint inhibition_inactivite = 8;

// Answers a request object at once, whose Response signal tells later whether the desktop
// holds the session; closing it ends the hold. No parent window is named: the request is the
// program's own, shown in no dialog.
Service_inhibition Portail() {
    const QString service = QStringLiteral("org.freedesktop.portal.Desktop");
    auto demande = [service](const QString& jeton) {
        QDBusMessage appel = QDBusMessage::createMethodCall(
            service, QStringLiteral("/org/freedesktop/portal/desktop"),
            QStringLiteral("org.freedesktop.portal.Inhibit"), QStringLiteral("Inhibit"));
        appel << QString() << inhibition_inactivite
              << QVariantMap{{QStringLiteral("reason"), raison},
                             {QStringLiteral("handle_token"), jeton}};
        return appel;
    };
    return {demande, QStringLiteral("o"), true, [service](const QDBusMessage& reponse) {
                const QString requete =
                    reponse.arguments().value(0).value<QDBusObjectPath>().path();
                return QDBusMessage::createMethodCall(
                    service, requete, QStringLiteral("org.freedesktop.portal.Request"),
                    QStringLiteral("Close"));
            }};
}

// Both answer a cookie, which the call that gives the hold back names.
Service_inhibition Avec_cookie(const QString& service, const QString& chemin,
                               const QString& methode_rendre, const QVariantList& arguments) {
    auto demande = [service, chemin, arguments](const QString&) {
        QDBusMessage appel =
            QDBusMessage::createMethodCall(service, chemin, service, QStringLiteral("Inhibit"));
        appel.setArguments(arguments);
        return appel;
    };
    return {demande, QStringLiteral("u"), false,
            [service, chemin, methode_rendre](const QDBusMessage& reponse) {
                QDBusMessage rendre =
                    QDBusMessage::createMethodCall(service, chemin, service, methode_rendre);
                rendre << reponse.arguments().value(0);
                return rendre;
            }};
}

} // namespace

std::vector<Service_inhibition> Services_inhibition() {
    return {Portail(),
            Avec_cookie(QStringLiteral("org.freedesktop.ScreenSaver"),
                        QStringLiteral("/org/freedesktop/ScreenSaver"), QStringLiteral("UnInhibit"),
                        {application, raison}),
            // No top-level window is named, as with the portal.
            Avec_cookie(QStringLiteral("org.gnome.SessionManager"),
                        QStringLiteral("/org/gnome/SessionManager"), QStringLiteral("Uninhibit"),
                        {application, 0u, raison, inhibition_inactivite})};
}

} // namespace okavire::systeme
