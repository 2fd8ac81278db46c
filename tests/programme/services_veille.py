"""Stand-ins for a desktop's services on the tests' own buses, each call written to a journal.

  services_veille.py JOURNAL SERVICE[:MODE]...
    on the session bus: the desktop portal's Inhibit (portail), the freedesktop screen saver
    (economiseur) and GNOME's session manager (gnome), with GNOME's screen saver
    (ecran_gnome) for the desktop portal's GTK backend to use the session manager. Each holds the session as the real one
    answers, and notes the calls that give the hold back and the holders that leave the bus
    (NameOwnerChanged), however they leave. The portal answers with a request object named
    after the caller and its handle_token, then tells the outcome by that object's Response
    signal (0), as the real one does. Modes: muet, the calls are taken and never answered;
    for the portal, refus, the request's Response is 2 (its backend held nothing), and
    sans_issue, the request is answered but no Response ever comes.
  services_veille.py --login1
    on the system bus (DBUS_SYSTEM_BUS_ADDRESS): logind's sleep inhibitor, without which
    xscreensaver-systemd does not start.

The journal holds one JSON object a line, with the monotonic clock's time "t": first
{"quoi": "pret"} once every name is owned, then each call ({"quoi": "Inhibit", "service",
"expediteur", "arguments", "reponse"}, {"quoi": "Close", "chemin"}, {"quoi": "UnInhibit" or
"Uninhibit", "cookie"}, each with its "expediteur") and {"quoi": "parti", "expediteur"}."""

import itertools
import json
import os
import sys
import time

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

PORTAIL = "org.freedesktop.portal.Desktop"
CHEMIN_PORTAIL = "/org/freedesktop/portal/desktop"
ECONOMISEUR = "org.freedesktop.ScreenSaver"
GNOME = "org.gnome.SessionManager"


class Journal:
    def __init__(self, chemin):
        self._fichier = open(chemin, "a", encoding="utf-8")

    def Noter(self, quoi, **details):
        self._fichier.write(json.dumps({"t": time.monotonic(), "quoi": quoi, **details},
                                       ensure_ascii=False, default=str) + "\n")
        self._fichier.flush()


def En_python(valeur):
    """A D-Bus value as plain Python, for JSON."""
    if isinstance(valeur, dict):
        return {str(cle): En_python(v) for cle, v in valeur.items()}
    if isinstance(valeur, (list, tuple)):
        return [En_python(v) for v in valeur]
    if isinstance(valeur, dbus.Boolean):
        return bool(valeur)
    if isinstance(valeur, int):
        return int(valeur)
    if isinstance(valeur, str):
        return str(valeur)
    return valeur


class Detenteurs:
    """The callers that hold the session; each one's leaving the bus is noted once."""

    def __init__(self, bus, journal):
        self._journal = journal
        self._expediteurs = set()
        bus.add_signal_receiver(self._Changement, signal_name="NameOwnerChanged",
                                dbus_interface="org.freedesktop.DBus")

    def Ajouter(self, expediteur):
        self._expediteurs.add(expediteur)

    def _Changement(self, nom, ancien, nouveau):
        if nom in self._expediteurs and not nouveau:
            self._expediteurs.discard(nom)
            self._journal.Noter("parti", expediteur=str(nom))


class Service(dbus.service.Object):
    def __init__(self, bus, chemin, journal, detenteurs, nom, mode):
        super().__init__(bus, chemin)
        self.bus = bus
        self.journal = journal
        self.detenteurs = detenteurs
        self.nom = nom
        self.mode = mode
        self.muet = mode == "muet"

    def Demande(self, arguments, expediteur, reponse, ok):
        """Notes a request to hold the session; answers it unless the service is silent."""
        self.journal.Noter("Inhibit", service=self.nom, expediteur=expediteur,
                           arguments=En_python(arguments),
                           reponse=None if self.muet else En_python(reponse))
        if not self.muet:
            self.detenteurs.Ajouter(expediteur)
            ok(reponse)


class Requete(dbus.service.Object):
    """The object the portal makes for each request; closing it ends the hold."""

    def __init__(self, bus, chemin, journal):
        super().__init__(bus, chemin)
        self.chemin = chemin
        self.journal = journal

    @dbus.service.method("org.freedesktop.portal.Request", sender_keyword="expediteur")
    def Close(self, expediteur):
        self.journal.Noter("Close", chemin=self.chemin, expediteur=str(expediteur))
        self.remove_from_connection()

    @dbus.service.signal("org.freedesktop.portal.Request", signature="ua{sv}")
    def Response(self, code, resultats):
        self.journal.Noter("Response", chemin=self.chemin, code=int(code))


class Portail(Service):
    def __init__(self, *arguments):
        super().__init__(*arguments)
        self._numeros = itertools.count(1)

    @dbus.service.method("org.freedesktop.portal.Inhibit", in_signature="sua{sv}",
                         out_signature="o", sender_keyword="expediteur",
                         async_callbacks=("ok", "erreur"))
    def Inhibit(self, fenetre, drapeaux, options, expediteur, ok, erreur):
        appelant = str(expediteur)[1:].replace(".", "_")
        jeton = options.get("handle_token", f"t{next(self._numeros)}")
        chemin = f"{CHEMIN_PORTAIL}/request/{appelant}/{jeton}"
        requete = None if self.muet else Requete(self.bus, chemin, self.journal)
        self.Demande([fenetre, drapeaux, options], str(expediteur), dbus.ObjectPath(chemin), ok)
        if requete and self.mode != "sans_issue":
            code = 2 if self.mode == "refus" else 0
            GLib.idle_add(lambda: requete.Response(dbus.UInt32(code), {}) and False)
            if code:
                GLib.idle_add(lambda: requete.remove_from_connection() and False)


class Avec_cookie(Service):
    def __init__(self, *arguments):
        super().__init__(*arguments)
        self._cookies = itertools.count(41)

    def Cookie(self):
        return dbus.UInt32(next(self._cookies))


class Economiseur(Avec_cookie):
    @dbus.service.method(ECONOMISEUR, in_signature="ss", out_signature="u",
                         sender_keyword="expediteur", async_callbacks=("ok", "erreur"))
    def Inhibit(self, application, raison, expediteur, ok, erreur):
        self.Demande([application, raison], str(expediteur), self.Cookie(), ok)

    @dbus.service.method(ECONOMISEUR, in_signature="u", sender_keyword="expediteur")
    def UnInhibit(self, cookie, expediteur):
        self.journal.Noter("UnInhibit", cookie=int(cookie), expediteur=str(expediteur))


class Session_gnome(Avec_cookie):
    @dbus.service.method(GNOME, in_signature="susu", out_signature="u",
                         sender_keyword="expediteur", async_callbacks=("ok", "erreur"))
    def Inhibit(self, application, fenetre, raison, drapeaux, expediteur, ok, erreur):
        self.Demande([application, fenetre, raison, drapeaux], str(expediteur), self.Cookie(),
                     ok)

    @dbus.service.method(GNOME, in_signature="u", sender_keyword="expediteur")
    def Uninhibit(self, cookie, expediteur):
        self.journal.Noter("Uninhibit", cookie=int(cookie), expediteur=str(expediteur))

    # The desktop portal's GTK backend reads its properties and asks whether the session runs
    # before it passes a request on.
    @dbus.service.method(GNOME, out_signature="b")
    def IsSessionRunning(self):
        return True

    @dbus.service.method(dbus.PROPERTIES_IFACE, in_signature="s", out_signature="a{sv}")
    def GetAll(self, interface):
        return {"SessionIsActive": True, "InhibitedActions": dbus.UInt32(0)}

    @dbus.service.method(dbus.PROPERTIES_IFACE, in_signature="ss", out_signature="v")
    def Get(self, interface, propriete):
        return self.GetAll(interface)[propriete]


class Ecran_gnome(dbus.service.Object):
    """GNOME's screen saver as far as the desktop portal's GTK backend looks at it: with it
    beside the session manager, the backend passes requests to the session manager."""

    def __init__(self, bus, chemin, *arguments):
        super().__init__(bus, chemin)

    @dbus.service.method("org.gnome.ScreenSaver", out_signature="b")
    def GetActive(self):
        return False


SERVICES = {
    "portail": (PORTAIL, CHEMIN_PORTAIL, Portail),
    "economiseur": (ECONOMISEUR, "/org/freedesktop/ScreenSaver", Economiseur),
    "gnome": (GNOME, "/org/gnome/SessionManager", Session_gnome),
    "ecran_gnome": ("org.gnome.ScreenSaver", "/org/gnome/ScreenSaver", Ecran_gnome),
}


class Login1(dbus.service.Object):
    """A sleep inhibitor: a descriptor whose other end is kept open."""

    @dbus.service.method("org.freedesktop.login1.Manager", in_signature="ssss",
                         out_signature="h")
    def Inhibit(self, quoi, qui, pourquoi, mode):
        lecture, self._ecriture = os.pipe()
        return dbus.types.UnixFd(lecture)


def main():
    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    noms = []
    if sys.argv[1] == "--login1":
        bus = dbus.bus.BusConnection(os.environ["DBUS_SYSTEM_BUS_ADDRESS"])
        Login1(bus, "/org/freedesktop/login1")
        noms.append(dbus.service.BusName("org.freedesktop.login1", bus))
    else:
        journal = Journal(sys.argv[1])
        bus = dbus.SessionBus()
        detenteurs = Detenteurs(bus, journal)
        for demande in sys.argv[2:]:
            service, _, mode = demande.partition(":")
            nom, chemin, classe = SERVICES[service]
            classe(bus, chemin, journal, detenteurs, service, mode)
            noms.append(dbus.service.BusName(nom, bus))
        journal.Noter("pret")
    GLib.MainLoop().run()


if __name__ == "__main__":
    main()
