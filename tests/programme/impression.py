"""F11 while the print scheduler does not answer: the test's own cupsd stopped by SIGSTOP,
whose socket still takes connections and never answers. The editor is not held: a key
typed during the wait is typed and heard after F11, not in the middle of it; a scheduler
still silent at the printer's bound gives the printer's box within the bound, a second F11
meanwhile gives it at once, and once the scheduler goes on, nothing of the text given up on
is printed or left in the queue; a signal during the wait still ends the program.

Usage: impression.py <okavire executable>, under tests/outils/avec-xvfb, avec-pulse and
avec-cups."""

import contextlib
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

import banc
import scenarios
from scenarios import Verifier, Verifier_egal

# Imprimante_cups::attente_maximale, and what the machine may add to it.
ATTENTE_MAXIMALE = 5.0
MARGE = 3.0
# A scheduler stopped for less than the bound: the job still ends in it.
PAUSE_SOUS_LA_BORNE = 1.5
# A job the scheduler took would be printed well within this once it goes on.
DELAI_IMPRESSION = 3.0
# The platform box's title; xdotool's search ignores case, and Qt's hidden leader window is
# named "okavire".
TITRE_BOITE_IMPRIMANTE = "OKAVIRE"


class Ordonnanceur:
    """The scheduler that avec-cups started, its queue's file and its jobs."""

    def __init__(self):
        with open(os.path.join(os.environ["OKAVIRE_CUPS_DIR"], "cupsd.pid")) as fichier:
            self.pid = int(fichier.read())
        self.sortie = os.environ["OKAVIRE_CUPS_SORTIE"]

    @contextlib.contextmanager
    def Fige(self):
        """Stopped for the block's length; going on again whatever happens in it."""
        os.kill(self.pid, signal.SIGSTOP)
        try:
            yield
        finally:
            os.kill(self.pid, signal.SIGCONT)

    def Effacer_sortie(self):
        if os.path.exists(self.sortie):
            os.remove(self.sortie)

    def Imprime(self):
        if not os.path.exists(self.sortie):
            return None
        with open(self.sortie, "rb") as fichier:
            return fichier.read()

    def Travaux_en_attente(self):
        return subprocess.run(["lpstat", "-o"], check=True, capture_output=True,
                              text=True).stdout


def Boites_imprimante():
    return [fenetre for fenetre in banc.Fenetres(f"^{TITRE_BOITE_IMPRIMANTE}$")
            if banc.Xdotool("getwindowname", fenetre).strip() == TITRE_BOITE_IMPRIMANTE]


def Attendre_boite_imprimante(delai):
    return banc.Attendre(Boites_imprimante, delai, "the printer's box", 0.05)[0]


def Fermer_boite_imprimante(programme, boite):
    programme.affichage.Focus(boite)
    programme.Touches("Return")
    banc.Attendre(lambda: not Boites_imprimante(), banc.DELAI_SON,
                  "the printer's box to close", 0.05)
    scenarios.Rendre_focus(programme)


def Touche_pendant_l_attente(session, ordonnanceur):
    """Stopped for less than the bound: the key typed during the wait comes after F11's
    clip, and the text printed is the one F11 found."""
    programme = session.programme
    depuis = session.capture.Taille()
    with ordonnanceur.Fige():
        programme.Touches("F11")
        time.sleep(PAUSE_SOUS_LA_BORNE / 3)
        programme.Touches("c")
        time.sleep(PAUSE_SOUS_LA_BORNE * 2 / 3)
        entendu_pendant = session.capture.Copie(depuis)
        boites_pendant = Boites_imprimante()
    session.capture.Attendre_silence(depuis)
    Verifier(all(o == scenarios.ecoute.SILENCE for o in entendu_pendant),
             "nothing heard while F11 waits")
    Verifier_egal(boites_pendant, [], "boxes while F11 waits")
    banc.Attendre(lambda: ordonnanceur.Imprime() == b"ab\n", DELAI_IMPRESSION, "'ab' printed")
    session.Touche("F2")
    Verifier_egal(session.Lire("TEXTE.TXT"), b"abc", "text saved after the wait")


def Boite_apres(debut, plus_tot, plus_tard, quoi):
    """The printer's box, shown between plus_tot and plus_tard seconds after debut."""
    boite = Attendre_boite_imprimante(ATTENTE_MAXIMALE + 2 * MARGE)
    duree = time.monotonic() - debut
    Verifier(plus_tot - 0.1 <= duree <= plus_tard,
             f"{quoi}'s box after {duree:.2f} s, expected {plus_tot} to {plus_tard} s")
    return boite


def Ordonnanceur_muet(session, ordonnanceur):
    """Stopped past the bound: the box within the bound, the timer's work going on
    meanwhile; a second F11 refused at once; once the scheduler goes on, nothing printed nor
    queued, and the next F11 prints. In reading mode, Left asks the timer to read the
    character under the caret (the c of "abc"): sent with F11 at once, the reading comes
    in F11's wait."""
    programme = session.programme
    session.Touche("F8")
    ordonnanceur.Effacer_sortie()
    with ordonnanceur.Fige():
        depuis = session.capture.Taille()
        debut = time.monotonic()
        banc.Xdotool("key", "--delay", "0", "Left", "F11")
        boite = Boite_apres(debut, ATTENTE_MAXIMALE, ATTENTE_MAXIMALE + MARGE, "the first F11")
        entendu_pendant = scenarios.ecoute.Noms(
            scenarios.ecoute.Decomposer(session.capture.Copie(depuis), scenarios.BANQUE))
        Fermer_boite_imprimante(programme, boite)
        Verifier_egal(entendu_pendant, ["C.PHO"], "heard while F11 waited")
        debut = time.monotonic()
        programme.Touches("F11")
        Fermer_boite_imprimante(programme, Boite_apres(debut, 0, MARGE, "the second F11"))
    time.sleep(DELAI_IMPRESSION)
    Verifier_egal(ordonnanceur.Imprime(), None, "printed from the F11s given up on")
    Verifier_egal(ordonnanceur.Travaux_en_attente(), "", "jobs left in the queue")
    session.Touche("F11")
    banc.Attendre(lambda: ordonnanceur.Imprime() == b"abc\n", DELAI_IMPRESSION, "'abc' printed")


def Signal_pendant_l_attente(session, ordonnanceur):
    """A signal while F11 waits ends the program at once, cleanly."""
    ordonnanceur.Effacer_sortie()
    with ordonnanceur.Fige():
        session.programme.Touches("F11")
        time.sleep(PAUSE_SOUS_LA_BORNE)
        session.programme.processus.send_signal(signal.SIGTERM)
        code = session.programme.Attendre_fin(MARGE)
    Verifier_egal(code, 0, "exit code")
    time.sleep(DELAI_IMPRESSION)
    Verifier_egal(ordonnanceur.Imprime(), None, "printed from the F11 of the signal")


def Impression_figee(session):
    ordonnanceur = Ordonnanceur()
    session.programme.Attendre_fenetre()
    for touche in ("a", "b"):
        session.Touche(touche)
    Touche_pendant_l_attente(session, ordonnanceur)
    Ordonnanceur_muet(session, ordonnanceur)
    Signal_pendant_l_attente(session, ordonnanceur)
    scenarios.Verifier_entendu(session, ["A.PHO", "B.PHO", "F11.PHO", "C.PHO", "F2.PHO",
                                         "F8.PHO", "C.PHO", "F11.PHO"])


def main():
    executable = os.path.abspath(sys.argv[1])
    racine = tempfile.mkdtemp(prefix="okavire-impression.")
    dossier = os.path.join(racine, "travail")
    os.mkdir(dossier)
    try:
        scenarios.Preparer_dossier(dossier)
        session = scenarios.Session(executable, dossier)
        try:
            Impression_figee(session)
        finally:
            session.Arreter()
        scenarios.Verifier_discretion(os.path.join(racine, "sortie-programme.txt"))
    except banc.Echec as echec:
        banc.Rapporter_echec(racine, "impression", echec)
        return 1
    finally:
        shutil.rmtree(racine)
    print("impression: passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
