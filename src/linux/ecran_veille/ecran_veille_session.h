#pragma once

#include <QDBusMessage>
#include <QObject>
#include <chrono>
#include <cstddef>
#include <optional>
#include <vector>

#include "core/plateforme/ecran_veille.h"
#include "linux/ecran_veille/reponse_portail.h"
#include "linux/ecran_veille/services_inhibition.h"
#include "linux/ecran_veille/suspension_x11.h"

namespace okavire::systeme {

// The session kept awake while the editor runs, by asking the session rather than changing
// the user's setting: the first desktop service on the session bus that holds it
// (services_inhibition.h), and on X11 the X server's own screen saver suspended as well,
// which blanks by its own timer whatever the desktop holds. Nothing is written, and every hold ends
// with the program at the latest, a crash or a kill included: the bus ends what a client that
// leaves it held, the X server a suspension with its connection.
//
// The services are asked without waiting, one after the other while none answers, each
// answer bounded: the start-up never waits for the bus. The hold is given back with a
// bounded wait, so that it is delivered before the program ends.
class Ecran_veille_session : public Ecran_veille {
  public:
    static constexpr std::chrono::milliseconds delai_reponse{500};

    // Natively on Wayland no X display is opened: an X server beside the compositor
    // (Xwayland) has no say over the session's screen saver, and the connection would start
    // it.
    explicit Ecran_veille_session(bool fenetre_sur_x11);

    // Whether the session can be asked: a session bus, or the window's X server.
    bool Est_actif() override;
    // Off asks for the hold, on gives it back.
    void Definir_actif(bool actif) override;

  private:
    void Demander(std::size_t rang);
    void Recevoir(std::size_t rang, const QDBusMessage& reponse, Reponse_portail* issue);
    void Conclure(std::size_t rang, const QDBusMessage& reponse, bool tenue);
    void Rendre();

    bool fenetre_sur_x11_;
    std::vector<Service_inhibition> services_;
    // The hold is wanted: from off to on.
    bool voulue_ = false;
    bool reponse_attendue_ = false;
    // Names each request, so that the portal's response to it can be followed.
    unsigned requetes_ = 0;
    // The call that gives back the hold of the service that answered.
    std::optional<QDBusMessage> restitution_;
    Suspension_x11 suspension_;
    // Holds the watchers of the answers awaited; destroyed first.
    QObject contexte_;
};

} // namespace okavire::systeme
