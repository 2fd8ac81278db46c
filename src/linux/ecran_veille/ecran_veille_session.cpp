#include "linux/ecran_veille/ecran_veille_session.h"

#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>

namespace okavire::systeme {

Ecran_veille_session::Ecran_veille_session(bool fenetre_sur_x11)
    : fenetre_sur_x11_(fenetre_sur_x11), services_(Services_inhibition()) {}

bool Ecran_veille_session::Est_actif() {
    return fenetre_sur_x11_ || QDBusConnection::sessionBus().isConnected();
}

void Ecran_veille_session::Definir_actif(bool actif) {
    if (voulue_ == !actif) {
        return;
    }
    voulue_ = !actif;
    if (!voulue_) {
        Rendre();
        return;
    }
    // The X server blanks by its own timer whether or not a desktop service holds anything:
    // its saver is suspended whatever the bus answers.
    if (fenetre_sur_x11_) {
        suspension_.Suspendre();
    }
    if (!reponse_attendue_) {
        Demander(0);
    }
}

void Ecran_veille_session::Demander(std::size_t rang) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (rang == services_.size() || !bus.isConnected()) {
        return;
    }
    reponse_attendue_ = true;
    const Service_inhibition& service = services_[rang];
    const QString jeton = QStringLiteral("okavire%1").arg(++requetes_);
    Reponse_portail* issue =
        service.issue_par_signal ? new Reponse_portail(bus, jeton, &contexte_) : nullptr;
    auto* attente = new QDBusPendingCallWatcher(
        bus.asyncCall(service.demande(jeton), static_cast<int>(delai_reponse.count())), &contexte_);
    QObject::connect(attente, &QDBusPendingCallWatcher::finished, &contexte_,
                     [this, rang, issue](QDBusPendingCallWatcher* fin) {
                         fin->deleteLater();
                         Recevoir(rang, fin->reply(), issue);
                     });
}

// An error, no answer within the bound, or an answer of another shape: the service does not
// hold the session. A portal's request is held only once its Response says so.
void Ecran_veille_session::Recevoir(std::size_t rang, const QDBusMessage& reponse,
                                    Reponse_portail* issue) {
    const Service_inhibition& service = services_[rang];
    const bool prise = reponse.type() == QDBusMessage::ReplyMessage &&
                       reponse.signature() == service.signature_reponse;
    if (!issue) {
        Conclure(rang, reponse, prise);
        return;
    }
    if (!prise) {
        issue->deleteLater();
        Conclure(rang, reponse, false);
        return;
    }
    const QString chemin = reponse.arguments().value(0).value<QDBusObjectPath>().path();
    issue->Attendre(chemin, delai_reponse, [this, rang, reponse](std::optional<uint> code) {
        // A request left without a response may still be held later: it is withdrawn.
        if (!code) {
            QDBusConnection::sessionBus().send(services_[rang].restitution(reponse));
        }
        Conclure(rang, reponse, code == 0u);
    });
}

// A refusal passes to the next service. A hold that comes once the editor has left is given
// back at once.
void Ecran_veille_session::Conclure(std::size_t rang, const QDBusMessage& reponse, bool tenue) {
    reponse_attendue_ = false;
    if (!tenue) {
        if (voulue_) {
            Demander(rang + 1);
        }
        return;
    }
    restitution_ = services_[rang].restitution(reponse);
    if (!voulue_) {
        Rendre();
    }
}

void Ecran_veille_session::Rendre() {
    if (restitution_) {
        QDBusConnection::sessionBus().call(*restitution_, QDBus::Block,
                                           static_cast<int>(delai_reponse.count()));
        restitution_.reset();
    }
    suspension_.Reprendre();
}

} // namespace okavire::systeme
