/*
 * Follows one portal request to its outcome and tells the caller once: the response's code, or
 * nothing when the time runs out. The subscription is made at construction, on a path built from
 * the token, so the object must exist before the request is sent. A response that comes before
 * Attendre is kept for it.
 */
#include "linux/ecran_veille/reponse_portail.h"

#include <utility>

namespace okavire::systeme {
namespace {

const QString portail = QStringLiteral("org.freedesktop.portal.Desktop");
const QString interface_requete = QStringLiteral("org.freedesktop.portal.Request");
const QString signal_reponse = QStringLiteral("Response");

} // namespace

Reponse_portail::Reponse_portail(QDBusConnection bus, const QString& jeton, QObject* parent)
    : QObject(parent), bus_(std::move(bus)), chemin_(Chemin_prevu(bus_, jeton)) {
    borne_.setSingleShot(true);
    connect(&borne_, &QTimer::timeout, this, [this] { Conclure(std::nullopt); });
    Suivre(chemin_);
}

// The caller's unique name without its colon, dots made underscores.
QString Reponse_portail::Chemin_prevu(const QDBusConnection& bus, const QString& jeton) {
    // A caller named ":1.42" gives "1_42".
    const QString appelant = bus.baseService().mid(1).replace(QLatin1Char('.'), QLatin1Char('_'));
    return QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(appelant, jeton);
}

void Reponse_portail::Suivre(const QString& chemin) {
    bus_.connect(portail, chemin, interface_requete, signal_reponse, this,
                 SLOT(Recevoir(QDBusMessage)));
}

void Reponse_portail::Attendre(const QString& chemin, std::chrono::milliseconds delai,
                               Issue issue) {
    issue_ = std::move(issue);
    // The path the service replied with wins over the predicted one, and a code heard on the old
    // path no longer counts.
    if (chemin != chemin_) {
        chemin_ = chemin;
        code_recu_.reset();
        Suivre(chemin_);
    }
    if (code_recu_) {
        Conclure(code_recu_);
        return;
    }
    borne_.start(delai);
}

// Only the request's own response counts, and only its first.
void Reponse_portail::Recevoir(const QDBusMessage& signal) {
    if (signal.path() != chemin_ || code_recu_) {
        return;
    }
    bool lu = false;
    const uint code = signal.arguments().value(0).toUInt(&lu);
    // An unreadable code becomes 2 rather than empty, which the caller takes as no response and
    // answers by withdrawing the request.
    code_recu_ = lu ? code : 2u;
    if (issue_) {
        Conclure(code_recu_);
    }
}

// Told once; the object then goes, and its signal subscriptions with it.
void Reponse_portail::Conclure(std::optional<uint> code) {
    borne_.stop();
    // Emptied before the call, so a second conclusion tells nothing.
    Issue issue = std::exchange(issue_, nullptr);
    deleteLater();
    if (issue) {
        issue(code);
    }
}

} // namespace okavire::systeme
