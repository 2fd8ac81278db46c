"""The window system the real program runs on, as the tests see it: its windows found by
title, the keyboard focus, keys, screenshots and the screen saver's timeout. X11 (Xvfb, under
tests/outils/avec-xvfb) is driven with xdotool, xset and import; Wayland (sway, under
tests/outils/avec-sway) with swaymsg, grim and a virtual keyboard with the French layout,
whether the program draws on it natively or through sway's Xwayland (QT_QPA_PLATFORM=xcb).

Keys are named as xdotool names them: X keysyms, modifiers joined with '+'. On Wayland each
is pressed as the key of a French keyboard that types it. GNOME's compositor (mutter, under
tests/outils/avec-mutter) is driven through its own remote-desktop and screen-cast
services."""

import atexit
import json
import os
import re
import socket
import subprocess
import threading
import time

# Letters whose keys are not where their names put them on a French keyboard.
LETTRES_AZERTY = {"a": "KEY_Q", "q": "KEY_A", "z": "KEY_W", "w": "KEY_Z", "m": "KEY_SEMICOLON"}
# The other keys the tests type, and the modifiers.
TOUCHES_AZERTY = {
    "shift": "KEY_LEFTSHIFT",
    "ctrl": "KEY_LEFTCTRL",
    "alt": "KEY_LEFTALT",
    "BackSpace": "KEY_BACKSPACE",
    "Return": "KEY_ENTER",
    "Escape": "KEY_ESC",
    "Left": "KEY_LEFT",
    "space": "KEY_SPACE",
    "twosuperior": "KEY_GRAVE",
    "eacute": "KEY_2",
    "egrave": "KEY_7",
    "ccedilla": "KEY_9",
    "agrave": "KEY_0",
    "dead_circumflex": "KEY_LEFTBRACE",
    "dead_diaeresis": "KEY_LEFTSHIFT+KEY_LEFTBRACE",
    "at": "KEY_RIGHTALT+KEY_0",
    "numbersign": "KEY_RIGHTALT+KEY_3",
    "braceleft": "KEY_RIGHTALT+KEY_4",
    "bracketleft": "KEY_RIGHTALT+KEY_5",
    "EuroSign": "KEY_RIGHTALT+KEY_E",
}


def Touche_evdev(nom):
    """The evdev names of the keys that type one keysym on a French keyboard."""
    if nom in TOUCHES_AZERTY:
        return TOUCHES_AZERTY[nom]
    if re.fullmatch(r"F\d{1,2}", nom):
        return f"KEY_{nom}"
    if re.fullmatch(r"\d", nom):
        return f"KEY_LEFTSHIFT+KEY_{nom}"
    if re.fullmatch(r"[a-z]", nom):
        return LETTRES_AZERTY.get(nom, f"KEY_{nom.upper()}")
    if re.fullmatch(r"[A-Z]", nom):
        return "KEY_LEFTSHIFT+" + Touche_evdev(nom.lower())
    raise ValueError(f"no French key is known for {nom!r}")


def Accord_evdev(touche):
    return "+".join(Touche_evdev(nom) for nom in touche.split("+"))


def _Sortie(*commande):
    return subprocess.run(commande, check=True, capture_output=True, text=True).stdout


def _Delai_ecran_veille_x11():
    return int(re.search(r"timeout:\s*(-?\d+)", _Sortie("xset", "q")).group(1))


class X11:
    nom = "x11"

    def Fenetres(self, titre):
        # Only the windows shown: a window found before it is mapped cannot take the focus yet
        # (on a busy machine, `windowfocus` then failed on a window just created).
        sortie = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", titre],
                                capture_output=True, text=True).stdout
        return sortie.split()

    def Fenetre_active(self):
        return _Sortie("xdotool", "getwindowfocus").strip()

    def Focus(self, fenetre):
        _Sortie("xdotool", "windowfocus", "--sync", fenetre)

    def Touches(self, *touches):
        # A lock key is pressed as is: clearing the modifiers around it would press it once
        # more to lift the lock, and the program would get that press too.
        verrou = any(touche == "Caps_Lock" for touche in touches)
        _Sortie("xdotool", "key", *([] if verrou else ["--clearmodifiers"]), *touches)

    def Capture(self, fenetre, chemin):
        subprocess.run(["import", "-window", fenetre, chemin], check=True)

    def _Place(self, fenetre):
        place = dict(re.findall(r"(\w+)=(\d+)", _Sortie("xdotool", "getwindowgeometry",
                                                         "--shell", fenetre)))
        return tuple(int(place[n]) for n in ("X", "Y", "WIDTH", "HEIGHT"))

    def _Moniteurs(self):
        """The monitors' places on the X screen, as RandR tells them to programs."""
        return [(int(x), int(y), int(largeur), int(hauteur)) for largeur, hauteur, x, y in
                re.findall(r" (\d+)/\d+x(\d+)/\d+\+(\d+)\+(\d+)",
                           _Sortie("xrandr", "--listmonitors"))]

    def _Moniteur_de(self, fenetre):
        x, y, largeur, hauteur = self._Place(fenetre)
        centre = (x + largeur // 2, y + hauteur // 2)
        return next(m for m in self._Moniteurs()
                    if m[0] <= centre[0] < m[0] + m[2] and m[1] <= centre[1] < m[1] + m[3])

    def Capture_tout_ecran(self, fenetre, chemin):
        """The whole of the monitor the window is on."""
        x, y, largeur, hauteur = self._Moniteur_de(fenetre)
        subprocess.run(["import", "-window", "root", "-crop",
                        f"{largeur}x{hauteur}+{x}+{y}", "+repage", chemin], check=True)

    def Couvre_ecran(self, fenetre):
        """Whether the window's place is a whole monitor's."""
        return self._Place(fenetre) in self._Moniteurs()

    def Changer_ecran(self, fenetre):
        """With several monitors, the window moved onto the next one, as a user drags it;
        with one, the screen made two thirds of its size, as a user's display settings do
        (a mode xrandr adds to the screen)."""
        moniteurs = self._Moniteurs()
        if len(moniteurs) > 1:
            x, y = moniteurs[(moniteurs.index(self._Moniteur_de(fenetre)) + 1) %
                             len(moniteurs)][:2]
            _Sortie("xdotool", "windowmove", fenetre, str(x), str(y))
            return f"window moved to the monitor at {x},{y}"
        largeur, hauteur = moniteurs[0][2] * 2 // 3 // 8 * 8, moniteurs[0][3] * 2 // 3 // 8 * 8
        nom = f"{largeur}x{hauteur}"
        # Xvfb shows any mode: the timings only have to be consistent.
        _Sortie("xrandr", "--newmode", nom, "60", str(largeur), str(largeur + 8),
                str(largeur + 16), str(largeur + 24), str(hauteur), str(hauteur + 1),
                str(hauteur + 2), str(hauteur + 3))
        _Sortie("xrandr", "--addmode", "screen", nom)
        _Sortie("xrandr", "--output", "screen", "--mode", nom)
        return f"screen made {nom}"

    def Delai_ecran_veille(self):
        return _Delai_ecran_veille_x11()

    def X_ouvert_a_tort(self):
        return False


class Sentinelle_x:
    """An X display that only counts the clients that connect to it, each turned away at
    once. A Wayland desktop sets DISPLAY to its Xwayland: the program, natively on Wayland,
    is given this one instead, so that any connection to X shows, even one that sway's
    Xwayland would have ended before a test could see it."""

    def __init__(self):
        self.connexions = 0
        self._ecoute = None
        numero = 90
        while self._ecoute is None:
            ecoute = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
            try:
                # The abstract socket is the one libxcb tries first.
                ecoute.bind(f"\0/tmp/.X11-unix/X{numero}")
                self._ecoute = ecoute
            except OSError:
                ecoute.close()
                numero += 1
        self._ecoute.listen()
        os.environ["DISPLAY"] = f":{numero}"
        threading.Thread(target=self._Refuser, daemon=True).start()

    def _Refuser(self):
        while True:
            client, _ = self._ecoute.accept()
            self.connexions += 1
            client.close()


class Wayland:
    """sway's windows (its views), its focus, and a virtual keyboard that stays on the seat
    for the whole test, as a real keyboard stays plugged in."""

    def __init__(self):
        self.nom = "xwayland" if os.environ.get("QT_QPA_PLATFORM") == "xcb" else "wayland"
        self._sentinelle = Sentinelle_x() if self.nom == "wayland" else None
        self._clavier = subprocess.Popen([os.environ["OKAVIRE_CLAVIER_VIRTUEL"]],
                                         stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                         text=True)
        atexit.register(self._Fermer_clavier)

    def _Fermer_clavier(self):
        self._clavier.stdin.close()
        self._clavier.wait()

    def _Vues(self):
        """The windows of the session, each as sway describes it."""
        a_voir = [json.loads(_Sortie("swaymsg", "-t", "get_tree", "-r"))]
        while a_voir:
            noeud = a_voir.pop()
            if noeud.get("pid"):
                yield noeud
            a_voir += noeud.get("nodes", []) + noeud.get("floating_nodes", [])

    def Fenetres(self, titre):
        return [str(vue["id"]) for vue in self._Vues() if re.search(titre, vue["name"] or "")]

    def Fenetre_active(self):
        return next((str(vue["id"]) for vue in self._Vues() if vue["focused"]), None)

    def Focus(self, fenetre):
        _Sortie("swaymsg", f"[con_id={fenetre}]", "focus")

    def Touches(self, *touches):
        self._clavier.stdin.write(" ".join(Accord_evdev(t) for t in touches) + "\n")
        self._clavier.stdin.flush()
        if self._clavier.stdout.readline() != "ok\n":
            raise RuntimeError(f"the virtual keyboard did not send {touches}")

    def Capture(self, fenetre, chemin):
        """The window's client area, as import gives it on X11."""
        vue = next(v for v in self._Vues() if str(v["id"]) == fenetre)
        cadre, client = vue["rect"], vue["window_rect"]
        geometrie = (f"{cadre['x'] + client['x']},{cadre['y'] + client['y']} "
                     f"{client['width']}x{client['height']}")
        subprocess.run(["grim", "-g", geometrie, chemin], check=True)

    def Capture_tout_ecran(self, fenetre, chemin):
        subprocess.run(["grim", chemin], check=True)

    def Couvre_ecran(self, fenetre):
        """Whether the window's client area is the whole of sway's screen."""
        vue = next(v for v in self._Vues() if str(v["id"]) == fenetre)
        cadre, client = vue["rect"], vue["window_rect"]
        sortie = json.loads(_Sortie("swaymsg", "-t", "get_outputs", "-r"))[0]["rect"]
        return ((cadre["x"] + client["x"], cadre["y"] + client["y"], client["width"],
                 client["height"]) == (sortie["x"], sortie["y"], sortie["width"],
                                       sortie["height"]))

    def Changer_ecran(self, fenetre):
        """The screen made two thirds of its size, as a user's display settings do."""
        sortie = json.loads(_Sortie("swaymsg", "-t", "get_outputs", "-r"))[0]
        mode = sortie["current_mode"]
        nom = f"{mode['width'] * 2 // 3 // 8 * 8}x{mode['height'] * 2 // 3 // 8 * 8}"
        _Sortie("swaymsg", "output", sortie["name"], "mode", nom)
        return f"screen made {nom}"

    def Delai_ecran_veille(self):
        """The X server's timeout when the program is on Xwayland; None natively, where
        there is no X screen saver to read."""
        return _Delai_ecran_veille_x11() if self.nom == "xwayland" else None

    def X_ouvert_a_tort(self):
        """Whether the program, natively on Wayland, connected to an X display."""
        return self._sentinelle is not None and self._sentinelle.connexions > 0


class Mutter:
    """GNOME's compositor (tests/outils/avec-mutter), driven through its own services on the
    session bus. Keys are pressed through its remote-desktop service as evdev codes, typed
    in its French keymap; the session, opened before the program starts and kept for the
    whole test, is a keyboard that stays plugged in: mutter makes it at its first key,
    which is pressed here, so that no key meant for the program is lost to that making.
    Screenshots are frames of the screen-cast service's PipeWire stream of the monitor.
    Bare mutter lists no windows to its clients: the program's windows, their titles and
    which is active (the one with the keyboard) are read as a screen reader reads them,
    on the session's accessibility bus. mutter gives the keyboard to each new window
    itself; nothing here can move it, so Focus only waits for it."""

    nom = "mutter"
    BUREAU = "org.gnome.Mutter.RemoteDesktop"
    ECRAN = "org.gnome.Mutter.ScreenCast"
    DELAI_FOCUS = 5.0
    DELAI_FLUX = 10.0

    def __init__(self):
        import dbus
        import dbus.mainloop.glib
        dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
        self._dbus = dbus
        self._sentinelle = Sentinelle_x()
        self._codes = {}
        with open("/usr/include/linux/input-event-codes.h") as entete:
            for nom, code in re.findall(r"^#define (KEY_[A-Z0-9_]+)\s+(0x[0-9a-fA-F]+|\d+)",
                                        entete.read(), re.M):
                self._codes[nom] = int(code, 0)
        self._bus = dbus.SessionBus()
        bureau = self._bus.get_object(self.BUREAU, "/org/gnome/Mutter/RemoteDesktop")
        chemin = bureau.CreateSession(dbus_interface=self.BUREAU)
        self._clavier = dbus.Interface(self._bus.get_object(self.BUREAU, chemin),
                                       self.BUREAU + ".Session")
        self._clavier.Start()
        self.Touches("shift")
        atexit.register(self._clavier.Stop)

    def _Fenetres(self):
        """The program's windows as the accessibility bus shows them, each with an id that
        stays the same while it is open."""
        import pyatspi
        for application in pyatspi.Registry.getDesktop(0):
            if application is None:
                continue
            # Read afresh: no event loop runs here to keep a cache up to date.
            application.clear_cache()
            for fenetre in application:
                if fenetre is not None:
                    yield f"{fenetre.get_process_id()}:{fenetre.path}", fenetre

    def Fenetres(self, titre):
        return [ident for ident, fenetre in self._Fenetres() if re.search(titre, fenetre.name)]

    def Fenetre_active(self):
        import pyatspi
        return next((ident for ident, fenetre in self._Fenetres()
                     if fenetre.getState().contains(pyatspi.STATE_ACTIVE)), None)

    def Focus(self, fenetre):
        fin = time.monotonic() + self.DELAI_FOCUS
        while self.Fenetre_active() != fenetre:
            if time.monotonic() > fin:
                raise RuntimeError(f"mutter did not give the keyboard to the window {fenetre}")
            time.sleep(0.05)

    def Touches(self, *touches):
        """Each chord pressed in order and released in the reverse order, as xdotool does."""
        for accord in touches:
            codes = [self._codes[nom] for nom in Accord_evdev(accord).split("+")]
            for code in codes:
                self._clavier.NotifyKeyboardKeycode(self._dbus.UInt32(code), True)
            for code in reversed(codes):
                self._clavier.NotifyKeyboardKeycode(self._dbus.UInt32(code), False)

    def _Ecran(self, chemin):
        """One frame of the monitor, from a screen cast opened for it."""
        from gi.repository import GLib
        dbus = self._dbus
        service = self._bus.get_object(self.ECRAN, "/org/gnome/Mutter/ScreenCast")
        chemin_session = service.CreateSession(dbus.Dictionary({}, signature="sv"),
                                               dbus_interface=self.ECRAN)
        session = dbus.Interface(self._bus.get_object(self.ECRAN, chemin_session),
                                 self.ECRAN + ".Session")
        try:
            flux = session.RecordMonitor("", dbus.Dictionary({"cursor-mode": dbus.UInt32(0)},
                                                             signature="sv"))
            noeuds = []
            boucle = GLib.MainLoop()

            def Ajoute(noeud):
                noeuds.append(int(noeud))
                boucle.quit()

            recepteur = self._bus.add_signal_receiver(
                Ajoute, "PipeWireStreamAdded", self.ECRAN + ".Stream", self.ECRAN, flux)
            session.Start()
            delai = GLib.timeout_add(int(self.DELAI_FLUX * 1000), boucle.quit)
            boucle.run()
            GLib.source_remove(delai)
            recepteur.remove()
            if not noeuds:
                raise RuntimeError("mutter's screen cast gave no stream")
            # PIPEWIRE_NODE names the sink the program's clips go to: given to the
            # reader, it would link this stream there instead of to mutter's.
            environnement = {n: v for n, v in os.environ.items() if n != "PIPEWIRE_NODE"}
            subprocess.run(["gst-launch-1.0", "-q", "pipewiresrc", f"path={noeuds[0]}",
                            "num-buffers=1", "!", "videoconvert", "!", "pngenc", "!",
                            "filesink", f"location={chemin}"], check=True,
                           timeout=self.DELAI_FLUX, stdin=subprocess.DEVNULL,
                           env=environnement)
        finally:
            session.Stop()

    def Capture(self, fenetre, chemin):
        """The window's client area, as import gives it on X11: the window is found on the
        monitor's frame as what differs from mutter's blue background, and the decoration
        that Qt draws around the client area is taken off, its sizes told by the client
        area's own size (the window's extents on the accessibility bus)."""
        import pyatspi
        ecran = chemin + ".ecran.png"
        self._Ecran(ecran)
        largeur, hauteur = (int(v) for v in _Sortie("identify", "-format", "%w %h",
                                                    ecran).split())
        rvb = subprocess.run(["convert", ecran, "-depth", "8", "rgb:-"], check=True,
                             capture_output=True).stdout
        xs, ys = [], []
        for i in range(0, len(rvb), 3):
            if rvb[i + 2] <= rvb[i] + 40:
                xs.append(i // 3 % largeur)
                ys.append(i // 3 // largeur)
        vue = next(f for ident, f in self._Fenetres() if ident == fenetre)
        etendue = vue.queryComponent().getExtents(pyatspi.WINDOW_COORDS)
        cote = (max(xs) - min(xs) + 1 - etendue.width) // 2
        gauche = min(xs) + cote
        haut = max(ys) + 1 - cote - etendue.height
        subprocess.run(["convert", ecran, "-crop",
                        f"{etendue.width}x{etendue.height}+{gauche}+{haut}", "+repage", chemin],
                       check=True)
        os.remove(ecran)

    def Capture_tout_ecran(self, fenetre, chemin):
        self._Ecran(chemin)

    def Couvre_ecran(self, fenetre):
        """Told by the screenshots alone: mutter tells its clients no window's place."""
        return True

    def Changer_ecran(self, fenetre):
        """A headless mutter's monitor keeps its size."""
        return None

    def Delai_ecran_veille(self):
        return None

    def X_ouvert_a_tort(self):
        """Whether the program, natively on Wayland, connected to an X display."""
        return self._sentinelle.connexions > 0


def Choisir():
    if os.environ.get("OKAVIRE_COMPOSITEUR") == "mutter":
        return Mutter()
    return Wayland() if "WAYLAND_DISPLAY" in os.environ else X11()
