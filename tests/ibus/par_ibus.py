"""The program's key scenarios typed on X11 through IBus, as on a GNOME desktop, where every
key of a Qt program goes to the input method first and the dead keys are composed by its
engine. Each scenario checks what it checks without IBus (tests/programme/scenarios.py,
volume.py); here, besides, every key the scenario types must be seen on IBus's own bus on its
way to the program: a ProcessKeyEvent from the program's input context for each key pressed,
and a CommitText of the composed letter for each dead key and its letter. A run where the
keys went around IBus (no input context, another input method) fails.

Usage: par_ibus.py <okavire executable> <scenario> (one of scenarios.py's, or "volume"),
under tests/outils/avec-xvfb, a sound wrapper and tests/outils/avec-ibus."""

import ctypes
import os
import re
import subprocess
import sys
import threading

ICI = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(ICI, "..", "programme"))

import affichage  # noqa: E402
import banc  # noqa: E402
import scenarios  # noqa: E402
import volume  # noqa: E402

INTERFACE_CONTEXTE = "org.freedesktop.IBus.InputContext"
# A key's release, in the state IBus is given.
MASQUE_RELACHEMENT = 1 << 30
# What the engine commits for a dead key and the letter after it.
COMPOSITIONS = {("dead_circumflex", "e"): "ê", ("dead_diaeresis", "e"): "ë"}
# xdotool's names of the modifiers, as keysyms.
MODIFICATEURS = {"shift": "Shift_L", "ctrl": "Control_L", "alt": "Alt_L", "super": "Super_L"}

_x11 = ctypes.CDLL("libX11.so.6")
_x11.XStringToKeysym.restype = ctypes.c_ulong
_x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
_x11.XConvertCase.argtypes = [ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                              ctypes.POINTER(ctypes.c_ulong)]


def Keysyms(nom):
    """The keysyms IBus may be given for a key xdotool types by this name: a letter comes in
    the case the modifiers give it."""
    keysym = _x11.XStringToKeysym(MODIFICATEURS.get(nom, nom).encode())
    if not keysym:
        raise ValueError(f"no keysym is named {nom!r}")
    minuscule, majuscule = ctypes.c_ulong(), ctypes.c_ulong()
    _x11.XConvertCase(keysym, ctypes.byref(minuscule), ctypes.byref(majuscule))
    return {keysym, minuscule.value, majuscule.value}


class Moniteur_ibus:
    """dbus-monitor on IBus's bus: the input contexts' key events, committed texts and focus,
    in order, as ("touche", keysym, state), ("texte", text) and ("focus",)."""

    # `ibus engine` reads the daemon's GlobalEngine property.
    SONDE = "Get"

    def __init__(self):
        adresse = subprocess.run(["ibus", "address"], check=True, capture_output=True,
                                 text=True).stdout.strip()
        self.evenements = []
        self._sonde_vue = threading.Event()
        self._verrou = threading.Lock()
        # The probe's rule comes last: once a probe is seen, every rule before it is in place.
        # dbus-monitor writes to a pipe in blocks unless told to write each line.
        self._processus = subprocess.Popen(
            ["stdbuf", "-oL", "dbus-monitor", "--address", adresse,
             f"type='method_call',interface='{INTERFACE_CONTEXTE}',member='ProcessKeyEvent'",
             f"type='signal',interface='{INTERFACE_CONTEXTE}',member='CommitText'",
             f"type='method_call',interface='{INTERFACE_CONTEXTE}',member='FocusIn'",
             f"type='method_call',interface='org.freedesktop.DBus.Properties',"
             f"member='{self.SONDE}'"],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        threading.Thread(target=self._Lire, daemon=True).start()
        try:
            banc.Attendre(self._Sonder, banc.DELAI_DEMARRAGE, "the IBus monitor", 0.05)
        except BaseException:
            self.Arreter()
            raise

    def _Sonder(self):
        subprocess.run(["ibus", "engine"], check=True, capture_output=True)
        return self._sonde_vue.wait(0.2)

    def _Lire(self):
        message, arguments = None, []
        for ligne in self._processus.stdout:
            if not ligne.startswith(" "):
                membre = re.search(r"interface=([\w.]+); member=(\w+)", ligne)
                message = membre.groups() if membre else None
                arguments = []
                if message and message[1] == self.SONDE:
                    self._sonde_vue.set()
                if message == (INTERFACE_CONTEXTE, "FocusIn"):
                    self._Noter(("focus",))
                continue
            if message == (INTERFACE_CONTEXTE, "ProcessKeyEvent"):
                arguments += re.findall(r"^\s*uint32 (\d+)", ligne)
                if len(arguments) == 3:
                    self._Noter(("touche", int(arguments[0]), int(arguments[2])))
                    message = None
            elif message == (INTERFACE_CONTEXTE, "CommitText"):
                texte = re.match(r'^\s*string "(.*)"$', ligne)
                if texte and texte.group(1) not in ("IBusText", "IBusAttrList"):
                    self._Noter(("texte", texte.group(1)))
                    message = None

    def _Noter(self, evenement):
        with self._verrou:
            self.evenements.append(evenement)

    def Depuis(self, rang):
        with self._verrou:
            return self.evenements[rang:]

    def Taille(self):
        with self._verrou:
            return len(self.evenements)

    def Arreter(self):
        self._processus.terminate()
        self._processus.wait()


def Attendus(touches):
    """What IBus must see for keys typed in one go: each key's press (every key of a chord),
    then for a dead key and its letter, the composed letter committed, in order."""
    attendus = []
    for rang, touche in enumerate(touches):
        for nom in touche.split("+"):
            attendus.append(("touche", Keysyms(nom)))
        if rang > 0 and (touches[rang - 1], touche) in COMPOSITIONS:
            attendus.append(("texte", COMPOSITIONS[(touches[rang - 1], touche)]))
    return attendus


def Reste_a_voir(attendus, vus):
    """The expected events not yet seen, in order; others may come between them (the
    modifiers xdotool adds, the releases)."""
    reste = list(attendus)
    for genre, *valeur_etat in vus:
        if not reste:
            break
        attendu_genre, attendu = reste[0]
        if genre == "focus":
            continue
        valeur, *etat = valeur_etat
        if genre != attendu_genre:
            continue
        if genre == "touche" and valeur in attendu and not etat[0] & MASQUE_RELACHEMENT:
            reste.pop(0)
        elif genre == "texte" and valeur == attendu:
            reste.pop(0)
    return reste


class X11_par_ibus(affichage.X11):
    """X11 as the scenarios drive it, each key typed then waited for on IBus's bus."""

    def __init__(self, moniteur):
        self.moniteur = moniteur
        self.touches_vues = 0
        self.compositions_vues = 0

    def Focus(self, fenetre):
        """The window focused, and the program's input context with it. Qt tells IBus of the
        focus once it has handled the window's activation, and a key read from the X server
        in the same go as the activation is handled before it: it would go around IBus, as
        no user types in the instant a window comes up."""
        try:
            avant = self.Fenetre_active()
        except subprocess.CalledProcessError:
            avant = None  # the focus on no window (the root, at the start)
        depuis = self.moniteur.Taille()
        super().Focus(fenetre)
        if avant != fenetre:
            banc.Attendre(lambda: ("focus",) in self.moniteur.Depuis(depuis), banc.DELAI_SON,
                          "the program's input context to have the focus on IBus")

    def Touches(self, *touches):
        depuis = self.moniteur.Taille()
        super().Touches(*touches)
        attendus = Attendus(touches)
        try:
            banc.Attendre(lambda: not Reste_a_voir(attendus, self.moniteur.Depuis(depuis)),
                          banc.DELAI_SON, f"IBus to see {' '.join(touches)}")
        except banc.Echec:
            reste = Reste_a_voir(attendus, self.moniteur.Depuis(depuis))
            raise banc.Echec(f"{' '.join(touches)} typed, but IBus did not see "
                             f"{Decrire(reste[0])}; it saw {self.moniteur.Depuis(depuis)}")
        self.touches_vues += sum(1 for genre, _ in attendus if genre == "touche")
        self.compositions_vues += sum(1 for genre, _ in attendus if genre == "texte")


def Decrire(attendu):
    genre, valeur = attendu
    if genre == "texte":
        return f"the commit of {valeur!r}"
    return "the press of keysym " + " or ".join(hex(k) for k in sorted(valeur))


def main():
    executable, scenario = sys.argv[1], sys.argv[2]
    if os.environ.get("QT_IM_MODULE") != "ibus":
        print(f"ibus_{scenario}: FAILED: QT_IM_MODULE is not ibus (run under avec-ibus)",
              file=sys.stderr)
        return 1
    moniteur = Moniteur_ibus()
    x11 = X11_par_ibus(moniteur)
    banc.Choisir_affichage(x11)
    try:
        if scenario == "volume":
            sys.argv = [sys.argv[0], executable]
            statut = volume.main()
        else:
            statut = scenarios.main()
    finally:
        moniteur.Arreter()
    if statut == 0 and x11.touches_vues == 0:
        print(f"ibus_{scenario}: FAILED: no key was typed", file=sys.stderr)
        return 1
    if statut == 0:
        print(f"ibus_{scenario}: {x11.touches_vues} keys and {x11.compositions_vues} dead keys "
              "seen on IBus's bus")
    return statut


if __name__ == "__main__":
    sys.exit(main())
