"""Key-to-sound latency of the real program: from a key sent to the first sample of its clip
in the sound server's monitor, beside aplay starting the same clip in the same run (the floor
of the rig), with the machine quiet and then kept busy. Both are measured in the same
capture: a sample is dated from the arrival of the capture's chunks (see banc.Capture).
aplay plays the clip as the program does, in 16-bit samples.

A key is sent through the X server's XTEST extension from this process, as `xdotool key`
sends it, and dated just before its press is written to the server: a key tool started per
key would be dated before its own start, and under load that start, not the program, would
be measured. aplay is dated before its start, as always (its start is part of the floor).
OKAVIRE_LATENCE_CLAVIER=xdotool sends each key with xdotool instead, dated before xdotool
starts (the method of the figures taken before).

Keys typed at a steady pace find a stream opened ahead of them. After a pause longer than the
spares' rest, the first key resumes a paused stream through PipeWire's own ALSA plugin, and
opens its own behind ALSA's pulse plugin. Both are measured, the second over fewer keys,
after each pause OKAVIRE_LATENCE_PAUSES names, in seconds ("3.5" by default; "3.5 60" adds the
first key after a minute of silence). Each key after a pause, and each aplay beside it, comes
after that much silence: n keys after a pause of P seconds take about 2 n P seconds per load.

On PipeWire the graph is printed, the rig's or a GNOME desktop's (OKAVIRE_GRAPHE_PIPEWIRE=bureau,
see graphe.py). On the desktop's the capture is PipeWire's own client (banc.Capture_graphe),
its samples dated by the graph's clock: by default it holds the graph at the desktop's cycle,
as another program playing would; with OKAVIRE_LATENCE_CAPTURE=passive it keeps no sink awake,
and the graph runs only while the editor or aplay plays, as on a desktop where nothing else
sounds.

Loads: the quiet machine, then 2 and 4 busy processes per core (pure CPU loops at nice 0),
started once the editor and the capture are ready and stopped by process id before the next
load, and whatever happens, before this script ends. OKAVIRE_LATENCE_CHARGES chooses them,
as busy processes per core: "0 2 4" by default, "0" for the quiet machine alone, "4" for one
load. A loaded run's goal: its p90 at most the quiet p90 of the same run + 10 ms, and no key
lost (a key whose clip is never heard).

Under tests/outils/avec-ibus (QT_IM_MODULE=ibus) the keys go through IBus before the program,
as on a GNOME desktop on X11: one key is first seen on IBus's own bus on its way, so that a run
that went around IBus is not printed as one through it.

Usage: latence.py <okavire executable> [rounds] [rounds after each pause], under
tests/outils/avec-xvfb, a sound wrapper and, for the keys through IBus, tests/outils/avec-ibus
(mesurer-latence does that)."""

import ctypes
import os
import random
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

ICI = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(ICI, "..", "..", "tests", "programme"))
sys.path.insert(0, os.path.join(ICI, "..", "..", "tests", "ibus"))

import banc  # noqa: E402
import ecoute  # noqa: E402
import graphe  # noqa: E402
import scenarios  # noqa: E402

TOURS_PAR_DEFAUT = 60
TOURS_APRES_PAUSE_PAR_DEFAUT = 10
CHARGES_PAR_DEFAUT = "0 2 4"
# The 3 s after which an unclaimed spare closes its stream behind the pulse plugin; the
# default pause is longer.
REPOS_SPARES = 3.0
PAUSES_PAR_DEFAUT = "3.5"
DEMARRAGE = 1.5
# The busy processes all running before the first key of a load; the machine settled after.
MISE_EN_CHARGE = 1.0
RETOUR_AU_CALME = 1.0
CLIP = "A.PHO"
TOUCHE = "a"
# xdotool key's wait between the press and the release.
APPUI = 0.012
MARGE_SOUS_CHARGE = 0.010
# Each key and each aplay waits a random part of this more, so that it comes at any point of
# the sound server's cycle, as a typist's keys do. Without it each would come at the same
# point: the silence before it is seen as a chunk of the capture arrives, and chunks come at
# the cycle's pace. Longer than the longest cycle (2048 frames at 48 kHz, 42.7 ms).
DEPHASAGE_MAX = 0.050


class Clavier_xtest:
    """Keys pressed and released through XTEST on a connection of this process's own, each
    dated just before its press is written to the X server. Also keeps the longest return
    from that write: the writer may give way to the server the write woke, or to the busy
    processes, before it returns, so the key is dated before the write, not after."""

    def __init__(self):
        self._x11 = ctypes.CDLL("libX11.so.6")
        self._xtst = ctypes.CDLL("libXtst.so.6")
        self._x11.XOpenDisplay.restype = ctypes.c_void_p
        self._x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self._x11.XStringToKeysym.restype = ctypes.c_ulong
        self._x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
        self._x11.XKeysymToKeycode.restype = ctypes.c_ubyte
        self._x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self._x11.XFlush.argtypes = [ctypes.c_void_p]
        self._x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self._xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                                 ctypes.c_ulong]
        self._affichage = self._x11.XOpenDisplay(None)
        if not self._affichage:
            raise banc.Echec("cannot open the X display to send keys")
        self.ecriture_max = 0.0

    def Touche(self, nom):
        code = self._x11.XKeysymToKeycode(self._affichage,
                                          self._x11.XStringToKeysym(nom.encode()))
        if not code:
            raise banc.Echec(f"no key types {nom!r}")
        instant = time.monotonic()
        self._xtst.XTestFakeKeyEvent(self._affichage, code, 1, 0)
        self._x11.XFlush(self._affichage)
        self.ecriture_max = max(self.ecriture_max, time.monotonic() - instant)
        time.sleep(APPUI)
        self._xtst.XTestFakeKeyEvent(self._affichage, code, 0, 0)
        self._x11.XFlush(self._affichage)
        return instant

    def Fermer(self):
        self._x11.XCloseDisplay(self._affichage)


class Clavier_xdotool:
    """Keys sent with xdotool, each dated before xdotool starts."""

    ecriture_max = None

    def __init__(self, programme):
        self._programme = programme

    def Touche(self, nom):
        instant = time.monotonic()
        self._programme.Touches(nom)
        return instant

    def Fermer(self):
        pass


class Occupants:
    """Busy processes, each a pure CPU loop at nice 0. Stopped by process id; should this
    script die without stopping them, the kernel kills them with it (setpriv's parent-death
    signal, kept across the exec of the loop)."""

    def __init__(self, nombre):
        self.processus = []
        try:
            for _ in range(nombre):
                occupant = subprocess.Popen(["setpriv", "--pdeathsig", "KILL",
                                             "sh", "-c", "while :; do :; done"])
                self.processus.append(occupant)
                try:
                    os.setpriority(os.PRIO_PROCESS, occupant.pid, 0)
                except OSError:
                    pass
        except BaseException:
            self.Arreter()
            raise

    def Tous_la(self):
        """How many still run, and their niceness."""
        vivants = [o for o in self.processus if o.poll() is None]
        return len(vivants), sorted({os.getpriority(os.PRIO_PROCESS, o.pid) for o in vivants})

    def Arreter(self):
        for occupant in self.processus:
            if occupant.poll() is None:
                occupant.kill()
        for occupant in self.processus:
            occupant.wait()
        self.processus = []


def Temps_processeur():
    """The whole machine's busy and total jiffies so far."""
    with open("/proc/stat") as fichier:
        valeurs = [int(v) for v in fichier.readline().split()[1:]]
    inactif = valeurs[3] + valeurs[4]
    return sum(valeurs) - inactif, sum(valeurs)


def Premier_son(capture, depuis):
    octets = capture.Copie(depuis)
    for rang, octet in enumerate(octets):
        if octet != ecoute.SILENCE:
            return depuis + rang
    return None


def Mesurer(capture, declencher):
    """Seconds from the trigger to the first sample of the sound it started; None when no
    sound came (a key lost). declencher sends and gives the instant it dates the trigger
    from."""
    depuis = capture.Taille()
    instant = declencher()
    try:
        capture.Attendre_silence(depuis)
    except banc.Echec:
        if Premier_son(capture, depuis) is None:
            return None
        raise
    return capture.Instant(Premier_son(capture, depuis)) - instant


def Lancer_aplay(aplay):
    instant = time.monotonic()
    subprocess.run(aplay, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return instant


def Centile(valeurs, part):
    rangees = sorted(valeurs)
    return rangees[min(len(rangees) - 1, int(part * len(rangees)))]


class Serie:
    """The measures of one kind of trigger in one phase; None for a trigger never heard."""

    def __init__(self):
        self.mesures = []

    def Entendues(self):
        return [m for m in self.mesures if m is not None]

    def Perdues(self):
        return sum(1 for m in self.mesures if m is None)

    def Chiffres(self):
        entendues = self.Entendues()
        if not entendues:
            return "        nothing heard   "
        return (f"{1000 * statistics.median(entendues):6.1f} "
                f"{1000 * Centile(entendues, 0.9):6.1f} {1000 * max(entendues):6.1f}")

    def P90(self):
        entendues = self.Entendues()
        return Centile(entendues, 0.9) if entendues else None


class Phase:
    """One load and one kind of key (steady or after a pause): the keys and aplay."""

    def __init__(self, charge, occupants):
        self.charge = charge
        self.occupants = occupants
        self.touches = Serie()
        self.lecteur = Serie()
        self.occupation = None
        self.occupants_vus = None


def Fermer_boites(session):
    """An error box open in the place of a lost key's clip is closed, so that the next
    keys reach the editor again; gives how many were open."""
    boites = 0
    while banc.Fenetres(banc.TITRE_BOITE):
        session.programme.Fermer_boite()
        boites += 1
    if boites:
        session.programme.Focus()
    return boites


def Sous_charge(session, clavier, aplay, charge, tours, tours_pause, pauses):
    """The keys and aplay of one load: steady, then after each pause in turn; gives the
    steady phase, the phase of each pause, and how many error boxes were closed."""
    occupants = Occupants(charge * os.cpu_count()) if charge else None
    stable = Phase(charge, occupants and len(occupants.processus))
    apres_pauses = [Phase(charge, stable.occupants) for _ in pauses]
    boites = 0
    try:
        if occupants:
            time.sleep(MISE_EN_CHARGE)
        for phase, nombre, attente in ([(stable, tours, 0)]
                                       + [(phase, tours_pause, pause)
                                          for phase, pause in zip(apres_pauses, pauses)]):
            if not nombre:
                continue
            debut = Temps_processeur()
            for _ in range(nombre):
                time.sleep(attente + random.uniform(0, DEPHASAGE_MAX))
                phase.touches.mesures.append(
                    Mesurer(session.capture, lambda: clavier.Touche(TOUCHE)))
                if phase.touches.mesures[-1] is None:
                    boites += Fermer_boites(session)
                time.sleep(attente + random.uniform(0, DEPHASAGE_MAX))
                phase.lecteur.mesures.append(
                    Mesurer(session.capture, lambda: Lancer_aplay(aplay)))
            fin = Temps_processeur()
            phase.occupation = (fin[0] - debut[0]) / max(1, fin[1] - debut[1])
            if occupants:
                phase.occupants_vus = occupants.Tous_la()
    finally:
        if occupants:
            occupants.Arreter()
    if occupants:
        time.sleep(RETOUR_AU_CALME)
    return stable, apres_pauses, boites


def Nom_charge(charge):
    if not charge:
        return "quiet"
    return f"{charge}x cores ({charge * os.cpu_count()} busy)"


def Imprimer_phases(titre, phases):
    calme = next((p for p in phases if not p.charge), None)
    print(titre)
    print(f"  {'load':<24}{'keys':>5}   {'key: median    p90    max':>25} {'lost':>4}"
          f"   {'aplay: median    p90    max':>27} {'lost':>4}   machine busy")
    for phase in phases:
        occupation = f"{100 * phase.occupation:5.1f} %" if phase.occupation is not None else ""
        print(f"  {Nom_charge(phase.charge):<24}{len(phase.touches.mesures):>5}   "
              f"{phase.touches.Chiffres():>25} {phase.touches.Perdues():>4}   "
              f"{phase.lecteur.Chiffres():>27} {phase.lecteur.Perdues():>4}   {occupation}")
    for phase in phases:
        if not phase.charge:
            Imprimer_but_calme(phase)
            continue
        if phase.occupants_vus and phase.occupants_vus[0] != phase.occupants:
            print(f"  {Nom_charge(phase.charge)}: only {phase.occupants_vus[0]} of "
                  f"{phase.occupants} busy processes still ran at the end")
        if calme is None or calme.touches.P90() is None:
            print(f"  goal at {Nom_charge(phase.charge)}: not judged, no quiet figure")
            continue
        borne = calme.touches.P90() + MARGE_SOUS_CHARGE
        p90 = phase.touches.P90()
        perdues = phase.touches.Perdues()
        tenu = p90 is not None and p90 <= borne and perdues == 0
        vu = f"{1000 * p90:.1f}" if p90 is not None else "none"
        print(f"  goal at {Nom_charge(phase.charge)}: p90 <= quiet p90 + 10 ms = "
              f"{1000 * borne:.1f} ms and no key lost: p90 {vu} ms, {perdues} lost: "
              f"{'met' if tenu else 'missed'}")


def Imprimer_but_calme(phase):
    """The quiet goal: the key's median at or below aplay's, its p90 at most aplay's."""
    touches, lecteur = phase.touches.Entendues(), phase.lecteur.Entendues()
    if not touches or not lecteur:
        return
    medianes = statistics.median(touches) - statistics.median(lecteur)
    p90 = Centile(touches, 0.9) - Centile(lecteur, 0.9)
    verdict = "met" if medianes <= 0 and p90 <= 0 else "missed"
    print(f"  quiet, key - aplay: medians {1000 * medianes:+.1f} ms   p90s {1000 * p90:+.1f} ms"
          f"   (goal: both <= 0: {verdict})")


def Clip_16_bits(clip):
    """The clip as the program hands it to ALSA: signed 16-bit samples."""
    chemin = clip + ".s16"
    with open(clip, "rb") as source, open(chemin, "wb") as cible:
        cible.write(b"".join(((o - ecoute.SILENCE) * 256).to_bytes(2, "little", signed=True)
                             for o in source.read()))
    return chemin


def Charges():
    texte = os.environ.get("OKAVIRE_LATENCE_CHARGES", CHARGES_PAR_DEFAUT)
    try:
        charges = [int(c) for c in texte.split()]
    except ValueError:
        charges = []
    if not charges or any(c < 0 for c in charges):
        raise SystemExit(f"latence.py: OKAVIRE_LATENCE_CHARGES is busy processes per core, "
                         f"for example \"{CHARGES_PAR_DEFAUT}\", not {texte!r}")
    return charges


def Pauses():
    texte = os.environ.get("OKAVIRE_LATENCE_PAUSES", PAUSES_PAR_DEFAUT)
    try:
        pauses = [float(p) for p in texte.split()]
    except ValueError:
        pauses = []
    if not pauses or any(not p > 0 for p in pauses):
        raise SystemExit(f"latence.py: OKAVIRE_LATENCE_PAUSES is seconds of silence before "
                         f"the keys after a pause, for example \"3.5 60\", not {texte!r}")
    return pauses


def Titre_pause(pause):
    etat = ("the spares at rest, the sink idle" if pause > REPOS_SPARES
            else "within the spares' 3 s")
    return f"After {pause:g} s without a sound ({etat}):"


def Par_ibus():
    return os.environ.get("QT_IM_MODULE") == "ibus"


def Verifier_passage_ibus(session, clavier):
    """One key sent as the measured ones are, seen on IBus's bus on its way and heard; the
    monitor is stopped before the measures, so that IBus copies nothing to it meanwhile."""
    import par_ibus

    moniteur = par_ibus.Moniteur_ibus()
    try:
        depuis = moniteur.Taille()
        if Mesurer(session.capture, lambda: clavier.Touche(TOUCHE)) is None:
            raise banc.Echec("the key sent to check IBus's way was not heard")
        attendus = par_ibus.Attendus([TOUCHE])
        banc.Attendre(lambda: not par_ibus.Reste_a_voir(attendus, moniteur.Depuis(depuis)),
                      banc.DELAI_SON, "IBus to see the key sent to check its way")
    finally:
        moniteur.Arreter()


def Capture_decrite():
    if not banc.CAPTURE_GRAPHE:
        return (f"capture latency {banc.LATENCE_CAPTURE_MS} ms, samples dated by the arrival "
                f"of their chunks")
    if banc.CAPTURE_GRAPHE_PASSIVE:
        tenue = ("a passive capture, the sink idle between sounds, asking for 256 frames, "
                 "twice the editor's cycle")
    else:
        tenue = "a capture holding the graph at the desktop's cycle (1024 frames)"
    return (f"{tenue}, at the graph's rate; samples dated by the start of the graph's cycle "
            f"that brought them")


def Arreter_sur_signal(numero, _):
    # A stop asked by a signal goes through the same clean-up as an error.
    raise SystemExit(128 + numero)


def main():
    signal.signal(signal.SIGTERM, Arreter_sur_signal)
    signal.signal(signal.SIGHUP, Arreter_sur_signal)
    executable = os.path.abspath(sys.argv[1])
    tours = int(sys.argv[2]) if len(sys.argv) > 2 else TOURS_PAR_DEFAUT
    tours_pause = int(sys.argv[3]) if len(sys.argv) > 3 else TOURS_APRES_PAUSE_PAR_DEFAUT
    charges = Charges()
    pauses = Pauses()
    if graphe.Choisi() == "bureau":
        banc.CAPTURE_GRAPHE = os.path.join(os.path.dirname(executable),
                                           "okavire_capture_moniteur")
        banc.CAPTURE_GRAPHE_PASSIVE = os.environ.get("OKAVIRE_LATENCE_CAPTURE") == "passive"
    methode = os.environ.get("OKAVIRE_LATENCE_CLAVIER", "xtest")
    if methode not in ("xtest", "xdotool"):
        raise SystemExit(f"latence.py: OKAVIRE_LATENCE_CLAVIER is xtest or xdotool, "
                         f"not {methode!r}")
    racine = tempfile.mkdtemp(prefix="okavire-latence.")
    dossier = os.path.join(racine, "travail")
    os.mkdir(dossier)
    scenarios.Preparer_dossier(dossier)
    clip = Clip_16_bits(os.path.join(dossier, CLIP))
    aplay = ["aplay", "-q", "-t", "raw", "-f", "S16_LE", "-r", str(ecoute.TAUX), "-c", "1", clip]
    stables, apres_pauses, boites = [], [[] for _ in pauses], 0
    session = scenarios.Session(executable, dossier)
    clavier = None
    try:
        description_graphe = graphe.Decrire(banc.PUITS_SON)
        session.programme.Attendre_fenetre()
        # The editor starts once the window is drawn, after its half-second wait
        # calibration: a key sent before would measure the start-up.
        time.sleep(DEMARRAGE)
        clavier = (Clavier_xtest() if methode == "xtest"
                   else Clavier_xdotool(session.programme))
        if Par_ibus():
            Verifier_passage_ibus(session, clavier)
        for charge in charges:
            stable, phases_pauses, ouvertes = Sous_charge(session, clavier, aplay, charge,
                                                          tours, tours_pause, pauses)
            stables.append(stable)
            for phases, phase in zip(apres_pauses, phases_pauses):
                phases.append(phase)
            boites += ouvertes
    finally:
        if clavier:
            clavier.Fermer()
        session.Arreter()
        shutil.rmtree(racine)
    if methode == "xtest":
        depart = ("a key's press written to the X server through XTEST (dated before the "
                  f"write; the call returned within {1000 * clavier.ecriture_max:.1f} ms, "
                  "this process giving way to the woken server and the busy ones)")
    else:
        depart = "xdotool started for a key"
    if description_graphe:
        print(description_graphe)
    if Par_ibus():
        print("Keys through IBus (engine xkb:fr::fra), as GNOME on X11 sends them: checked on "
              "IBus's bus")
    print(f"From {depart}, or aplay started, to the first sample in the monitor, in ms "
          f"({Capture_decrite()}); {os.cpu_count()} cores; lost: never heard")
    Imprimer_phases("Keys at a steady pace:", stables)
    if tours_pause:
        for pause, phases in zip(pauses, apres_pauses):
            Imprimer_phases(Titre_pause(pause), phases)
    if boites:
        print(f"{boites} error box(es) closed after lost keys")


if __name__ == "__main__":
    main()
