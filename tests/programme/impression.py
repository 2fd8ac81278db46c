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


def Tous_arretes(pid):
    """Whether every thread of the process is stopped."""
    taches = os.path.join("/proc", str(pid), "task")
    for tache in os.listdir(taches):
        try:
            with open(os.path.join(taches, tache, "stat")) as fichier:
                etat = fichier.read().rsplit(")", 1)[1].split()[0]
        except FileNotFoundError:
            continue
        if etat not in ("T", "t"):
            return False
    return True


@contextlib.contextmanager
def Editeur_arrete(programme):
    """The editor stopped (SIGSTOP) for the block, every thread of it: keys sent meanwhile
    wait in its X connection, and going on it reads them all at once and handles them one
    after the other, before any of its timer's ticks. Yields the function that sends the
    keys and tells when the last was sent."""
    pid = programme.processus.pid
    os.kill(pid, signal.SIGSTOP)
    try:
        banc.Attendre(lambda: Tous_arretes(pid), banc.DELAI_SON, "the editor to stop")

        def Envoyer(*touches):
            banc.Xdotool("key", "--delay", "0", *touches)
            # A round trip of another client after the keys: the server has written them
            # to the editor's connection.
            banc.Xdotool("getwindowfocus")
            return time.monotonic()

        yield Envoyer
    finally:
        os.kill(pid, signal.SIGCONT)


def Nom_fenetre(fenetre):
    """The window's name; None once it is gone, as a box closing between the search and
    this question is."""
    resultat = subprocess.run(["xdotool", "getwindowname", fenetre], capture_output=True,
                              text=True)
    return resultat.stdout.strip() if resultat.returncode == 0 else None


def Boites_imprimante():
    return [fenetre for fenetre in banc.Fenetres(f"^{TITRE_BOITE_IMPRIMANTE}$")
            if Nom_fenetre(fenetre) == TITRE_BOITE_IMPRIMANTE]


def Attendre_boite_imprimante(delai, quoi):
    return banc.Attendre(Boites_imprimante, delai, f"{quoi}'s box", 0.05)[0]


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
    boite = Attendre_boite_imprimante(ATTENTE_MAXIMALE + 2 * MARGE, quoi)
    duree = time.monotonic() - debut
    Verifier(plus_tot - 0.1 <= duree <= plus_tard,
             f"{quoi}'s box after {duree:.2f} s, expected {plus_tot} to {plus_tard} s")
    return boite


def Ordonnanceur_muet(session, ordonnanceur):
    """Stopped past the bound: the box within the bound, the timer's work going on
    meanwhile; a second F11 refused at once; once the scheduler goes on, nothing printed nor
    queued, and the next F11 prints. In reading mode, Left asks the timer to read the
    character under the caret (the c of "abc"), and the reading drops the keys waiting
    then: F11 must be handled before the timer's next tick, so that the reading comes in
    F11's wait. Left and F11 reach the editor while it is stopped, and are handled together
    once it goes on; the time runs from then."""
    programme = session.programme
    session.Touche("F8")
    ordonnanceur.Effacer_sortie()
    with ordonnanceur.Fige():
        depuis = session.capture.Taille()
        with Editeur_arrete(programme) as envoyer:
            debut = envoyer("Left", "F11")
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
