"""The X server's own screen saver as a client of it sees it: the user's timeout (`xset q`)
and whether the screen is blanked (the screen-saver extension's state, read through libXss).
A suspension asked by another client shows in no reply, only in its effect: with the
server's shortest timeout, the screen stays unblanked once the server has been idle past it.

As a command, for the shell tests: veille_x11.py tenu|libre exits 0 when the screen is held
awake (tenu) or blanks (libre), and prints what it found."""

import ctypes
import re
import subprocess
import sys
import time

# The shortest timeout the server takes (seconds), and how long the screen is left idle:
# past the timeout, with room for the server's timer.
DELAI_COURT = 1
ATTENTE = 1.5
ECONOMISEUR_ACTIF = 1


class _Informations(ctypes.Structure):
    _fields_ = [("window", ctypes.c_ulong), ("state", ctypes.c_int), ("kind", ctypes.c_int),
                ("til_or_since", ctypes.c_ulong), ("idle", ctypes.c_ulong),
                ("eventMask", ctypes.c_ulong)]


_x11 = ctypes.CDLL("libX11.so.6")
_x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
_x11.XOpenDisplay.restype = ctypes.c_void_p
_x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
_x11.XDefaultRootWindow.restype = ctypes.c_ulong
_x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
_xss = ctypes.CDLL("libXss.so.1")
_xss.XScreenSaverQueryInfo.argtypes = [ctypes.c_void_p, ctypes.c_ulong,
                                       ctypes.POINTER(_Informations)]


def Delai():
    """The user's timeout in seconds, as `xset q` shows it."""
    sortie = subprocess.run(["xset", "q"], check=True, capture_output=True, text=True).stdout
    return int(re.search(r"timeout:\s*(-?\d+)", sortie).group(1))


def Noirci():
    affichage = _x11.XOpenDisplay(None)
    if not affichage:
        raise RuntimeError("no X display")
    try:
        informations = _Informations()
        if not _xss.XScreenSaverQueryInfo(affichage, _x11.XDefaultRootWindow(affichage),
                                          ctypes.byref(informations)):
            raise RuntimeError("the X server has no screen-saver extension")
        return informations.state == ECONOMISEUR_ACTIF
    finally:
        _x11.XCloseDisplay(affichage)


def _Xset(*arguments):
    subprocess.run(["xset", "s", *arguments], check=True)


def Tenu_eveille(essais=1):
    """Whether the screen is held awake: the shortest timeout set, the screen woken, then left
    idle past the timeout. With essais > 1 it is woken and left again while it blanks, for a
    hold that a program starting may still be asking. The user's timeout and a woken screen
    are given back."""
    delai = Delai()
    try:
        _Xset(str(DELAI_COURT))
        for _ in range(essais):
            _Xset("reset")
            time.sleep(ATTENTE)
            if not Noirci():
                return True
        return False
    finally:
        _Xset(str(delai))
        _Xset("reset")


if __name__ == "__main__":
    attendu = sys.argv[1] == "tenu"
    tenu = Tenu_eveille(3 if attendu else 1)
    print("tenu" if tenu else "libre")
    sys.exit(0 if tenu == attendu else 1)
