"""The screen kept awake through the desktop's own service: the real program, on Xvfb with a
session bus of the test's own, asks the session to stay awake at start, gives it back when it
leaves, and the bus or the X server ends the hold when the program is killed. Nothing of the
user's setting is written.

Usage: veille.py <okavire executable> <desktop>, under tests/outils/avec-xvfb and avec-pulse:
  xscreensaver  xscreensaver with its xscreensaver-systemd, which serves
                org.freedesktop.ScreenSaver (its system bus is a second bus of the test's own,
                where a stand-in serves logind's sleep inhibitor);
  portail       the desktop portal's Inhibit, a recording stand-in (services_veille.py);
  gnome         GNOME's session manager, a recording stand-in;
  ordre         all three stand-ins: only the portal is asked; a silent portal: the next
                service is asked once its answer's bound is over, and the editor takes keys
                meanwhile; a portal whose request holds nothing (a Response other than 0, or
                none within the bound): the next service is asked;
  x11           a bus with none of them: the X server's own screen saver suspended;
  portail_reel  the real xdg-desktop-portal and its GTK backend, activated on the test's bus,
                with no session manager: the backend holds nothing, and the X server's saver
                keeps the screen awake;
  portail_gnome the same with a recording stand-in for GNOME's session manager: the request
                reaches it through the real portal and backend, and is given back on leaving
                and when the program is killed.
On X11 the X server's own saver is suspended whatever the services answer: it blanks by its
own timer whether or not a desktop service holds anything."""

import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

import banc
import ecoute
import scenarios
import veille_x11

ICI = os.path.dirname(os.path.abspath(__file__))
RAISON = "Édition en cours : l'écran reste allumé pour la lecture"
INHIBITION_INACTIVITE = 8
DELAI_REPONSE = 0.5
# Generous bounds: they only turn a hang into a clear failure.
DELAI_BUS = 10.0
# xscreensaver's shortest timeout: shorter ones are taken as invalid.
DELAI_XSCREENSAVER = 5
ECONOMISEUR = "org.freedesktop.ScreenSaver"
CONFIGURATION_BUS = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path={socket}</listen>
  <servicedir>{services}</servicedir>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
"""


class Bus:
    """A D-Bus daemon of the test's own, which activates on demand only the services whose
    files are named (activables): anything else that answers is what the test started."""

    def __init__(self, dossier, nom, activables=(), environnement=None):
        socket = os.path.join(dossier, f"{nom}.socket")
        configuration = os.path.join(dossier, f"{nom}.conf")
        services = os.path.join(dossier, f"{nom}.services")
        os.mkdir(services)
        for activable in activables:
            shutil.copy(activable, services)
        with open(configuration, "w", encoding="utf-8") as fichier:
            fichier.write(CONFIGURATION_BUS.format(socket=socket, services=services))
        self.adresse = f"unix:path={socket}"
        self.processus = subprocess.Popen(
            ["dbus-daemon", f"--config-file={configuration}", "--nofork", "--nopidfile"],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            env=environnement)
        banc.Attendre(lambda: os.path.exists(socket), DELAI_BUS, f"the {nom} bus")

    def Nom_possede(self, nom):
        return subprocess.run(
            ["dbus-send", f"--bus={self.adresse}", "--print-reply", "--dest=org.freedesktop.DBus",
             "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner", f"string:{nom}"],
            capture_output=True, text=True).stdout.strip().endswith("true")

    def Arreter(self):
        Arreter(self.processus)


def Arreter(processus):
    if processus.poll() is None:
        processus.terminate()
        try:
            processus.wait(DELAI_BUS)
        except subprocess.TimeoutExpired:
            processus.kill()
            processus.wait()


class Services:
    """The recording stand-ins (services_veille.py) on the session bus, and their journal."""

    def __init__(self, dossier, *services):
        self.journal = os.path.join(dossier, "services.jsonl")
        open(self.journal, "w").close()
        self.processus = subprocess.Popen(
            [sys.executable, os.path.join(ICI, "services_veille.py"), self.journal, *services])
        banc.Attendre(lambda: self.Entrees("pret"), DELAI_BUS, "the stand-in services")

    def Entrees(self, quoi=None, **filtre):
        with open(self.journal, encoding="utf-8") as fichier:
            entrees = [json.loads(ligne) for ligne in fichier if ligne.endswith("\n")]
        return [e for e in entrees if (quoi is None or e["quoi"] == quoi)
                and all(e.get(cle) == valeur for cle, valeur in filtre.items())]

    def Attendre(self, quoi, **filtre):
        return banc.Attendre(lambda: self.Entrees(quoi, **filtre), DELAI_BUS,
                             f"{quoi} {filtre or ''} in the services' journal")[0]

    def Arreter(self):
        Arreter(self.processus)


class Essai:
    """A working directory with the test clips, and the program's runs in it; after each run,
    that the program printed nothing."""

    def __init__(self, executable):
        self.executable = executable
        self.racine = tempfile.mkdtemp(prefix="okavire-veille.")
        self.dossier = os.path.join(self.racine, "travail")
        os.mkdir(self.dossier)
        scenarios.Preparer_dossier(self.dossier)
        self.a_arreter = []

    def Lancer(self):
        programme = banc.Programme(self.executable, self.dossier)
        programme.lance = time.monotonic()
        self.a_arreter.append(programme.Arreter)
        programme.Attendre_fenetre()
        return programme

    def Finir(self, programme, fin):
        """Ends the run: 'echap' (the third Escape), 'signal' (SIGTERM) or 'kill' (SIGKILL)."""
        if fin == "echap":
            programme.Focus()
            programme.Touches("Escape", "Escape", "Escape")
        else:
            programme.processus.send_signal(signal.SIGTERM if fin == "signal" else signal.SIGKILL)
        code = programme.Attendre_fin()
        programme.Arreter()
        if fin != "kill":
            scenarios.Verifier_egal(code, 0, f"exit code after {fin}")
        scenarios.Verifier_discretion(os.path.join(self.racine, "sortie-programme.txt"))

    def Arreter(self):
        for arreter in reversed(self.a_arreter):
            arreter()
        shutil.rmtree(self.racine, ignore_errors=True)


def Demande(services, service, avant):
    """The request that comes after the avant first of the journal, made to service."""
    demandes = banc.Attendre(lambda: services.Entrees("Inhibit")[avant:], DELAI_BUS,
                             f"a request to {service}")
    scenarios.Verifier_egal(demandes[0]["service"], service, "the service asked")
    return demandes[0]


def Verifier_serveur_x_tenu(quoi):
    """The X server's own saver is held as well, whatever service holds the session."""
    scenarios.Verifier(veille_x11.Tenu_eveille(3), f"{quoi}: the X server's saver was not held")


def Verifier_rendue(services, demande, methode, cle, fin):
    """The hold given back by the program itself before it left the bus, or, killed, ended
    by the bus alone."""
    expediteur = demande["expediteur"]
    parti = services.Attendre("parti", expediteur=expediteur)
    rendues = [e for e in services.Entrees(methode, expediteur=expediteur)
               if e[cle] == demande["reponse"]]
    if fin == "kill":
        scenarios.Verifier_egal(rendues, [], f"{methode} from a killed program")
    else:
        scenarios.Verifier(len(rendues) == 1 and rendues[0]["t"] <= parti["t"],
                           f"{methode} of {demande['reponse']} before leaving the bus after "
                           f"{fin}: {services.Entrees()}")


def Un_service(executable, dossier, service, arguments, methode, cle, fin):
    """The service alone on the bus: asked at start with the program's arguments, given back
    on leaving (fin), and ended by the bus when the program is killed."""
    services = Services(dossier, service)
    essai = Essai(executable)
    try:
        for rang, depart in enumerate((fin, "kill")):
            programme = essai.Lancer()
            demande = Demande(services, service, rang)
            print(f"{service}: asked {demande['t'] - programme.lance:.3f} s after the launch")
            scenarios.Verifier_egal(demande["arguments"], arguments, f"{service}'s Inhibit")
            if depart == fin:
                Verifier_serveur_x_tenu(service)
            essai.Finir(programme, depart)
            Verifier_rendue(services, demande, methode, cle, depart)
    finally:
        essai.Arreter()
        services.Arreter()


def Portail(executable, dossier):
    Un_service(executable, dossier, "portail",
               ["", INHIBITION_INACTIVITE, {"handle_token": "okavire1", "reason": RAISON}],
               "Close", "chemin", "echap")


def Gnome(executable, dossier):
    Un_service(executable, dossier, "gnome", ["okavire", 0, RAISON, INHIBITION_INACTIVITE],
               "Uninhibit", "cookie", "signal")


def Ordre(executable, dossier):
    """The portal first, alone when it answers. Silent, it is given its bound and the
    freedesktop screen saver is asked next (GNOME's session manager no more); meanwhile the
    start-up has ended and a key typed is heard at once."""
    services = Services(dossier, "portail", "economiseur", "gnome")
    essai = Essai(executable)
    try:
        programme = essai.Lancer()
        demande = Demande(services, "portail", 0)
        time.sleep(2 * DELAI_REPONSE)
        scenarios.Verifier_egal([e["service"] for e in services.Entrees("Inhibit")], ["portail"],
                                "the services asked")
        essai.Finir(programme, "signal")
        Verifier_rendue(services, demande, "Close", "chemin", "signal")
    finally:
        essai.Arreter()
        services.Arreter()

    services = Services(dossier, "portail:muet", "economiseur", "gnome")
    essai = Essai(executable)
    session = None
    try:
        session = scenarios.Session(executable, essai.dossier)
        session.programme.Attendre_fenetre()
        portail = Demande(services, "portail", 0)
        depuis = session.capture.Taille()
        session.Touche("a")
        economiseur = Demande(services, "economiseur", 1)
        attente = economiseur["t"] - portail["t"]
        scenarios.Verifier(DELAI_REPONSE * 0.9 <= attente < DELAI_REPONSE + 2.0,
                           f"the screen saver asked {attente:.3f} s after the silent portal")
        entendus = ecoute.Decomposer(session.capture.Copie(depuis), scenarios.BANQUE)
        scenarios.Verifier_egal([e.nom for e in entendus], ["A.PHO"], "heard")
        entendu = session.capture.Instant(depuis + entendus[0].debut)
        print(f"ordre: the key heard {entendu - portail['t']:.3f} s and the screen saver asked "
              f"{attente:.3f} s after the silent portal")
        scenarios.Verifier(entendu < economiseur["t"],
                           f"the key heard {entendu - portail['t']:.3f} s after the portal was "
                           f"asked, not before the next service ({attente:.3f} s)")
        time.sleep(DELAI_REPONSE)
        scenarios.Verifier_egal([e["service"] for e in services.Entrees("Inhibit")],
                                ["portail", "economiseur"], "the services asked")
        session.programme.processus.send_signal(signal.SIGTERM)
        scenarios.Verifier_egal(session.programme.Attendre_fin(), 0, "exit code")
        Verifier_rendue(services, economiseur, "UnInhibit", "cookie", "signal")
    finally:
        if session:
            session.Arreter()
        essai.Arreter()
        services.Arreter()
    Ordre_sans_garde(executable, dossier)


def Ordre_sans_garde(executable, dossier):
    """A portal that takes the request but holds nothing: its Response refuses (2), or none
    comes within the bound and the request is withdrawn. Either way the freedesktop screen
    saver is asked next and holds the session."""
    for mode in ("refus", "sans_issue"):
        services = Services(dossier, f"portail:{mode}", "economiseur", "gnome")
        essai = Essai(executable)
        try:
            programme = essai.Lancer()
            portail = Demande(services, "portail", 0)
            economiseur = Demande(services, "economiseur", 1)
            attente = economiseur["t"] - portail["t"]
            print(f"ordre {mode}: the screen saver asked {attente:.3f} s after the portal")
            if mode == "sans_issue":
                scenarios.Verifier(attente >= DELAI_REPONSE * 0.9,
                                   f"{mode}: the next service asked before the bound")
                services.Attendre("Close", chemin=portail["reponse"])
            time.sleep(DELAI_REPONSE)
            scenarios.Verifier_egal([e["service"] for e in services.Entrees("Inhibit")],
                                    ["portail", "economiseur"], f"{mode}: the services asked")
            essai.Finir(programme, "signal")
            Verifier_rendue(services, economiseur, "UnInhibit", "cookie", "signal")
        finally:
            essai.Arreter()
            services.Arreter()


def X11(executable, dossier):
    """No service on the bus: the X server's screen saver is held while the program runs, free
    after it left and after it was killed, and the user's timeout is never written."""
    delai = veille_x11.Delai()
    essai = Essai(executable)
    try:
        for fin in ("echap", "kill"):
            programme = essai.Lancer()
            scenarios.Verifier(veille_x11.Tenu_eveille(3), "the screen held awake")
            scenarios.Verifier_egal(veille_x11.Delai(), delai, "the timeout while running")
            essai.Finir(programme, fin)
            scenarios.Verifier(not veille_x11.Tenu_eveille(), f"the screen free after {fin}")
            scenarios.Verifier_egal(veille_x11.Delai(), delai, f"the timeout after {fin}")
    finally:
        essai.Arreter()


# The desktop portal as a desktop installs it, with its GTK backend: the files that let the
# test's bus start them on the first call, as a desktop's bus does.
ACTIVABLES_PORTAIL = [f"/usr/share/dbus-1/services/{nom}.service" for nom in (
    "org.freedesktop.portal.Desktop", "org.freedesktop.impl.portal.desktop.gtk",
    "org.freedesktop.portal.Documents", "org.freedesktop.impl.portal.PermissionStore")]


def Reponses_portail(journal):
    """The codes of the Response signals that dbus-monitor saw, in order."""
    with open(journal, encoding="utf-8", errors="replace") as fichier:
        texte = fichier.read()
    return [int(code) for code in re.findall(r"member=Response\n\s+uint32 (\d+)", texte)]


def Portail_reel(executable, dossier, bus, avec_gnome):
    """The real portal, already running as in a desktop session. Without a session manager
    its backend holds nothing, and the X server's saver keeps the screen awake; with the stand-in, the request reaches it through the portal and its backend
    and is given back on leaving and when the program is killed. Either way the screen blanks
    once the program is gone."""
    journal = os.path.join(dossier, "moniteur.txt")
    with open(journal, "w", encoding="utf-8") as sortie:
        moniteur = subprocess.Popen(
            ["dbus-monitor", "--address", bus.adresse,
             "type='signal',interface='org.freedesktop.portal.Request',member='Response'"],
            stdout=sortie, stderr=subprocess.DEVNULL)
    services = Services(dossier, "gnome", "ecran_gnome") if avec_gnome else None
    essai = Essai(executable)
    try:
        subprocess.run(["dbus-send", f"--bus={bus.adresse}", "--print-reply",
                        "--reply-timeout=25000", "--dest=org.freedesktop.portal.Desktop",
                        "/org/freedesktop/portal/desktop", "org.freedesktop.DBus.Properties.Get",
                        "string:org.freedesktop.portal.Inhibit", "string:version"],
                       check=True, capture_output=True)
        for rang, fin in enumerate(("echap", "kill")):
            programme = essai.Lancer()
            if avec_gnome:
                demande = Demande(services, "gnome", rang)
                scenarios.Verifier_egal(demande["arguments"][2:], [RAISON, INHIBITION_INACTIVITE],
                                        "the session manager's Inhibit through the portal")
            else:
                banc.Attendre(lambda: len(Reponses_portail(journal)) > rang, DELAI_BUS,
                              "the portal's response")
            Verifier_serveur_x_tenu(f"the real portal, {fin}")
            essai.Finir(programme, fin)
            if avec_gnome:
                services.Attendre("Uninhibit", cookie=demande["reponse"])
            scenarios.Verifier(not veille_x11.Tenu_eveille(), f"the screen free after {fin}")
        # Its GTK backend answers 0 even where no session manager holds anything: only the X
        # server's own saver keeps the screen awake then.
        print(f"the real portal's responses: {Reponses_portail(journal)}")
    finally:
        essai.Arreter()
        if services:
            services.Arreter()
        Arreter(moniteur)


class Xscreensaver:
    """xscreensaver with the shortest timeout, in a HOME of its own, run as a session runs it
    (it starts xscreensaver-systemd itself); its verbose log tells what its D-Bus side did."""

    def __init__(self, dossier, nom, bus, bus_systeme):
        maison = os.path.join(dossier, nom)
        os.mkdir(maison)
        with open(os.path.join(maison, ".xscreensaver"), "w", encoding="utf-8") as fichier:
            fichier.write(f"timeout: 0:00:{DELAI_XSCREENSAVER:02d}\nlock: False\nfade: False\n"
                          "unfade: False\nmode: blank\ndpmsEnabled: False\nsplash: False\n")
        self.journal = os.path.join(maison, "journal.txt")
        self.bus = bus
        environnement = dict(os.environ, HOME=maison, DBUS_SYSTEM_BUS_ADDRESS=bus_systeme)
        with open(self.journal, "wb") as sortie:
            self.processus = subprocess.Popen(["xscreensaver", "-no-splash", "-verbose"],
                                              env=environnement, stdin=subprocess.DEVNULL,
                                              stdout=sortie, stderr=subprocess.STDOUT)
        banc.Attendre(lambda: bus.Nom_possede(ECONOMISEUR), DELAI_BUS,
                      "xscreensaver-systemd on the session bus")

    def Lignes(self, motif):
        with open(self.journal, encoding="utf-8", errors="replace") as fichier:
            return [m for m in map(re.compile(motif).search, fichier) if m]

    def Noirci(self):
        sortie = subprocess.run(["xscreensaver-command", "-time"], capture_output=True,
                                text=True).stdout
        return " blanked since" in sortie

    def Noircir(self):
        """Blanks the screen now, as a long idle would; xscreensaver refuses until it has set
        up its windows."""
        def Noirci():
            if self.Noirci():
                return True
            subprocess.run(["xscreensaver-command", "-activate"], capture_output=True)
            return False

        banc.Attendre(Noirci, DELAI_BUS, "xscreensaver to blank the screen", 0.1)

    def Attendre_noirci(self, noirci, quoi, delai=DELAI_BUS):
        banc.Attendre(lambda: self.Noirci() == noirci, delai, quoi, 0.1)

    def Arreter(self):
        """It stops its own helpers; the next one finds the bus's names free."""
        Arreter(self.processus)
        banc.Attendre(lambda: not self.bus.Nom_possede(ECONOMISEUR), DELAI_BUS,
                      "xscreensaver-systemd to leave the bus")


def Xscreensaver_bureau(executable, dossier, bus):
    """The screen blanked before the program starts is woken by its request alone (no key is
    typed), and blanks again once the program has left or been killed; xscreensaver-systemd
    logs the program's own UnInhibit on leaving, and the bus's word that the program left it
    when killed. xscreensaver-systemd keeps a held session awake by waking the screen at the
    request and every 50 s after it: each run has an xscreensaver of its own, whose first
    request wakes the screen, and with the shortest timeout the screen would blank again
    between two wakes, so the runs end before."""
    systeme = Bus(dossier, "systeme")
    login1 = subprocess.Popen([sys.executable, os.path.join(ICI, "services_veille.py"),
                               "--login1"], env=dict(os.environ,
                                                     DBUS_SYSTEM_BUS_ADDRESS=systeme.adresse))
    essai = Essai(executable)
    try:
        banc.Attendre(lambda: systeme.Nom_possede("org.freedesktop.login1"), DELAI_BUS,
                      "the sleep inhibitor's stand-in")
        for fin in ("signal", "kill"):
            economiseur = Xscreensaver(dossier, fin, bus, systeme.adresse)
            essai.a_arreter.append(economiseur.Arreter)
            economiseur.Noircir()
            programme = essai.Lancer()
            economiseur.Attendre_noirci(False, "the screen woken by the program's request")
            demandes = economiseur.Lignes(r'inhibited by "okavire" \((:[\d.]+)\) with "(.*)" '
                                          r'cookie "(\w+)"')
            scenarios.Verifier(len(demandes) == 1 and demandes[0].group(2) == RAISON,
                               f"xscreensaver-systemd's requests: {[d.group(0) for d in demandes]}")
            expediteur, cookie = demandes[0].group(1), demandes[0].group(3)
            essai.Finir(programme, fin)
            motif = (f'uninhibited by "okavire" \\({expediteur}\\) with ".*" cookie "{cookie}"'
                     if fin == "signal" else
                     f'peer {expediteur} for inhibiting app "okavire" has died: '
                     f"uninhibiting {cookie}")
            banc.Attendre(lambda: economiseur.Lignes(motif), DELAI_BUS,
                          f"xscreensaver-systemd to end the hold after {fin}")
            economiseur.Attendre_noirci(True, f"the screen blanked after {fin}",
                                        DELAI_XSCREENSAVER + 3.0)
            economiseur.Arreter()
    finally:
        essai.Arreter()
        Arreter(login1)
        systeme.Arreter()


BUREAUX = {
    "portail": Portail,
    "gnome": Gnome,
    "ordre": Ordre,
    "x11": X11,
}


def main():
    executable, bureau = os.path.abspath(sys.argv[1]), sys.argv[2]
    dossier = tempfile.mkdtemp(prefix="okavire-bus.")
    reel = bureau.startswith("portail_")
    bus = Bus(dossier, "session", ACTIVABLES_PORTAIL if reel else ())
    os.environ["DBUS_SESSION_BUS_ADDRESS"] = bus.adresse
    try:
        if bureau == "xscreensaver":
            Xscreensaver_bureau(executable, dossier, bus)
        elif reel:
            Portail_reel(executable, dossier, bus, bureau == "portail_gnome")
        else:
            BUREAUX[bureau](executable, dossier)
    except banc.Echec as echec:
        print(f"{bureau}: FAILED: {echec}", file=sys.stderr)
        return 1
    finally:
        bus.Arreter()
        shutil.rmtree(dossier, ignore_errors=True)
    print(f"{bureau}: passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
