#include "linux/ecran_veille/ecran_veille_session.h"

#include <QDBusConnection>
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
    } else if (!reponse_attendue_) {
        Demander(0);
    }
}

// After the last service, or without a bus: the X server, when the window is on it.
void Ecran_veille_session::Demander(std::size_t rang) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (rang == services_.size() || !bus.isConnected()) {
        if (fenetre_sur_x11_) {
            suspension_.Suspendre();
        }
        return;
    }
    reponse_attendue_ = true;
    auto* attente = new QDBusPendingCallWatcher(
        bus.asyncCall(services_[rang].demande, static_cast<int>(delai_reponse.count())),
        &contexte_);
    QObject::connect(attente, &QDBusPendingCallWatcher::finished, &contexte_,
                     [this, rang](QDBusPendingCallWatcher* fin) {
                         fin->deleteLater();
                         Recevoir(rang, fin->reply());
                     });
}

// An error, no answer within the bound, or an answer of another shape: the service does not
// hold the session, and the next is asked. A hold that comes once the editor has left is
// given back at once.
void Ecran_veille_session::Recevoir(std::size_t rang, const QDBusMessage& reponse) {
    reponse_attendue_ = false;
    const Service_inhibition& service = services_[rang];
    if (reponse.type() != QDBusMessage::ReplyMessage ||
        reponse.signature() != service.signature_reponse) {
        if (voulue_) {
            Demander(rang + 1);
        }
        return;
    }
    restitution_ = service.restitution(reponse);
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
