"""The real program as a screen reader receives it over a live accessibility bus: the
application and its window by name, the text area's role, name and states, its text and
caret as they are read after each key, and the events a screen reader follows the typing
with (text inserted and removed, caret moved), each exactly once and in order.

Usage: lecteur_ecran.py <okavire executable>, with /usr/bin/python3 (Debian's pyatspi), under
tests/outils/avec-xvfb, tests/outils/avec-pulse and tests/accessibilite/avec-atspi, with
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1."""

import os
import shutil
import sys
import tempfile
import time

import pyatspi
from gi.repository import GLib

ICI = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(ICI, "..", "programme"))

import banc  # noqa: E402
import scenarios  # noqa: E402

TITRE = "L'OKAVIRE"
EVENEMENTS = ("object:text-changed:insert", "object:text-changed:delete",
              "object:text-caret-moved")
DELAI = 10.0

# Each key, what a screen reader then reads of the text area (its whole text, its caret, the
# character at the caret), and the events it received for that key: (type, offset, length,
# text) for a change, (type, caret) for a move. Accented letters cross the bus as UTF-8: a
# code page 1252 byte passed on as it is, or UTF-8 read as Latin-1, would not read "é".
ETAPES = (
    ("eacute", "é", 1, "", [("object:text-changed:insert", 0, 1, "é"),
                            ("object:text-caret-moved", 1)]),
    ("t", "ét", 2, "", [("object:text-changed:insert", 1, 1, "t"),
                        ("object:text-caret-moved", 2)]),
    ("eacute", "été", 3, "", [("object:text-changed:insert", 2, 1, "é"),
                              ("object:text-caret-moved", 3)]),
    ("s", "étés", 4, "", [("object:text-changed:insert", 3, 1, "s"),
                          ("object:text-caret-moved", 4)]),
    ("BackSpace", "été", 3, "", [("object:text-changed:delete", 3, 1, "s"),
                                 ("object:text-caret-moved", 3)]),
    ("Left", "été", 2, "é", [("object:text-caret-moved", 2)]),
    ("Home", "été", 0, "é", [("object:text-caret-moved", 0)]),
    # The first Escape is only spoken; the second erases the text.
    ("Escape", "été", 0, "é", []),
    ("Escape", "", 0, "", [("object:text-changed:delete", 0, 3, "été"),
                           ("object:text-caret-moved", 0)]),
)


class Echec(Exception):
    pass


def Verifier_egal(obtenu, attendu, quoi):
    if obtenu != attendu:
        raise Echec(f"{quoi}: expected {attendu!r}, got {obtenu!r}")


def Pomper(condition, quoi, delai=DELAI):
    """Runs the accessibility events' main loop until the condition holds; the bound only
    turns a hang into a clear failure."""
    contexte = GLib.MainContext.default()
    limite = time.monotonic() + delai
    while True:
        while contexte.iteration(False):
            pass
        resultat = condition()
        if resultat:
            return resultat
        if time.monotonic() > limite:
            raise Echec(f"waited {delai} s for {quoi}")
        time.sleep(0.01)


def Application():
    """The application whose window is the editor's, as a screen reader lists them."""
    for application in pyatspi.Registry.getDesktop(0):
        if application is not None and any(
                fenetre is not None and fenetre.name == TITRE for fenetre in application):
            return application
    return None


def Zone_texte(application):
    return pyatspi.findDescendant(application,
                                  lambda objet: objet.getRole() == pyatspi.ROLE_TEXT)


class Ecoute:
    """The events a screen reader registers for, kept as it receives them. Registered before
    the program starts, so that the program knows from its start that they are listened
    to."""

    def __init__(self):
        self.recus = []
        pyatspi.Registry.registerEventListener(self._Recevoir, *EVENEMENTS)

    def _Recevoir(self, evenement):
        # Kept with the object they come from: only the text area's count.
        if evenement.type.startswith("object:text-caret-moved"):
            resume = (str(evenement.type), evenement.detail1)
        else:
            resume = (str(evenement.type), evenement.detail1, evenement.detail2,
                      evenement.any_data)
        self.recus.append((evenement.source, resume))

    def Depuis(self, source, rang):
        return [resume for origine, resume in self.recus[rang:] if origine == source]

    def Arreter(self):
        pyatspi.Registry.deregisterEventListener(self._Recevoir, *EVENEMENTS)


def Verifier(programme, ecoute):
    application = Pomper(Application, "the editor on the accessibility bus")
    Verifier_egal(application.name, TITRE, "the application's name")
    fenetres = [fenetre.name for fenetre in application]
    Verifier_egal(fenetres, [TITRE], "the application's windows")

    vue = Pomper(lambda: Zone_texte(application), "the text area")
    Verifier_egal((vue.getRoleName(), vue.name), ("text", "Texte"), "the text area's role, name")
    etats = vue.getState()
    for etat in (pyatspi.STATE_EDITABLE, pyatspi.STATE_MULTI_LINE, pyatspi.STATE_FOCUSABLE,
                 pyatspi.STATE_FOCUSED):
        if not etats.contains(etat):
            raise Echec(f"the text area is not {etat.value_nick}")
    texte = vue.queryText()
    Verifier_egal((texte.getText(0, -1), texte.caretOffset), ("", 0), "the text at start")

    attendus = []
    for touche, contenu, curseur, sous_curseur, evenements in ETAPES:
        rang = len(ecoute.recus)
        programme.Touches(touche)
        Pomper(lambda: len(ecoute.Depuis(vue, rang)) >= len(evenements),
               f"{len(evenements)} event(s) after {touche}")
        Verifier_egal(ecoute.Depuis(vue, rang), evenements, f"the events after {touche}")
        lu = (texte.getText(0, -1), texte.characterCount, texte.caretOffset)
        Verifier_egal(lu, (contenu, len(contenu), curseur), f"text, length, caret after {touche}")
        if sous_curseur:
            caractere = texte.getTextAtOffset(curseur, pyatspi.TEXT_BOUNDARY_CHAR)[0]
            Verifier_egal(caractere, sous_curseur, f"the character at the caret after {touche}")
        attendus += evenements
    # Events of one program arrive in the order it sent them: once the last key's have come,
    # a late or repeated event of an earlier key would be here too.
    Verifier_egal(ecoute.Depuis(vue, 0), attendus, "every event received")
    # The third Escape leaves, as a user does with a screen reader listening: the program
    # ends cleanly (under the sanitizers, with nothing reported).
    programme.Touches("Escape")
    Verifier_egal(programme.Attendre_fin(), 0, "the exit code")


def main():
    executable = os.path.abspath(sys.argv[1])
    racine = tempfile.mkdtemp(prefix="okavire-accessibilite.")
    dossier = os.path.join(racine, "travail")
    os.mkdir(dossier)
    debut = time.monotonic()
    try:
        scenarios.Preparer_dossier(dossier)
        ecoute = Ecoute()
        programme = banc.Programme(executable, dossier)
        try:
            programme.Attendre_fenetre()
            Verifier(programme, ecoute)
        finally:
            programme.Arreter()
            ecoute.Arreter()
        # Nothing printed: no warning of Qt's accessibility bridge either.
        scenarios.Verifier_discretion(os.path.join(racine, "sortie-programme.txt"))
    except (Echec, banc.Echec) as echec:
        banc.Rapporter_echec(racine, "lecteur_ecran", echec)
        return 1
    finally:
        shutil.rmtree(racine)
    print(f"lecteur_ecran: passed in {time.monotonic() - debut:.1f} s")
    return 0


if __name__ == "__main__":
    sys.exit(main())
