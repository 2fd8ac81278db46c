"""The rig around the real program: a capture of the sound server's monitor dated by the
arrival of its chunks, the program started in a working directory of its own, keys sent,
its error boxes, the screen saver's timeout and screenshots through the window system of the
run (affichage.py: X11 or Wayland). Runs under tests/outils/avec-xvfb or avec-sway, and
tests/outils/avec-pulse or avec-pipewire."""

import array
import os
import re
import struct
import subprocess
import sys
import threading
import time

import affichage
import ecoute

TITRE_FENETRE = "^L'OKAVIRE$"
TITRE_BOITE = "^Erreur$"
DELAI_DEMARRAGE = 20.0
DELAI_SON = 10.0
SILENCE_ENTRE_TOUCHES = 0.12
LATENCE_CAPTURE_MS = 2
# The program of a capture dated by PipeWire's graph (bench/capture_moniteur.cpp), or None
# for parec, and how it captures: see Capture_graphe.
CAPTURE_GRAPHE = None
CAPTURE_GRAPHE_PASSIVE = False
TAUX_CAPTURE_GRAPHE = 48000
PUITS_SON = "nul"
PUITS_MIXER = "reglage"
# The level the mixer sink starts at: one the program's own steps never give, so that its
# restore on leaving can be told from its set-up.
VOLUME_MIXER_AVANT = "40%"


class Echec(Exception):
    pass


def Attendre(condition, delai, quoi, pas=0.01):
    """Waits for a condition with a generous bound; the bound only turns a hang into a
    clear failure."""
    limite = time.monotonic() + delai
    while True:
        resultat = condition()
        if resultat:
            return resultat
        if time.monotonic() > limite:
            raise Echec(f"waited {delai} s for {quoi}")
        time.sleep(pas)


def Niveaux_8_bits(flottants):
    """The monitor's floats back on the clips' 8-bit scale (128 + 128 x sample, rounded and
    clamped): a clip played whole comes back byte for byte, silence as 128, and an offset
    that a server adds shows as a level that no clip has."""
    return bytes(min(255, max(0, round(128 + 128 * f))) for f in flottants)


class Capture:
    """parec on the null sink's monitor, read as floats whatever the server mixes in; each
    read notes the clock, so that a sample is dated from the chunks that brought it and
    those after it, never backwards from the end of a long capture (the sink's clock drifts
    against the wall clock)."""

    def __init__(self):
        self.octets = bytearray()
        self.arrivees = []  # (clock at the read, samples received so far)
        self._verrou = threading.Lock()
        self._capteur = subprocess.Popen(
            ["parec", "-d", f"{PUITS_SON}.monitor", "--format=float32le",
             f"--rate={ecoute.TAUX}", "--channels=1", "--raw",
             f"--latency-msec={LATENCE_CAPTURE_MS}"],
            stdout=subprocess.PIPE)
        self._fil = threading.Thread(target=self._Lire, daemon=True)
        self._fil.start()
        Attendre(lambda: self.Taille() > 0, DELAI_SON, "the monitor's first samples")

    def _Lire(self):
        descripteur = self._capteur.stdout.fileno()
        reste = b""
        while True:
            morceau = os.read(descripteur, 4096)
            instant = time.monotonic()
            if not morceau:
                return
            reste += morceau
            entiers = len(reste) - len(reste) % 4
            flottants = array.array("f", reste[:entiers])
            reste = reste[entiers:]
            with self._verrou:
                self.octets += Niveaux_8_bits(flottants)
                self.arrivees.append((instant, len(self.octets)))

    def Taille(self):
        with self._verrou:
            return len(self.octets)

    def Copie(self, depuis=0):
        with self._verrou:
            return bytes(self.octets[depuis:])

    def Silence_depuis(self, depuis, duree):
        """True once something was heard after depuis and the last duree seconds are
        silent."""
        echantillons = int(duree * ecoute.TAUX)
        with self._verrou:
            fin = self.octets[depuis:]
        if len(fin) < echantillons or all(o == ecoute.SILENCE for o in fin):
            return False
        return all(o == ecoute.SILENCE for o in fin[-echantillons:])

    def Attendre_silence(self, depuis, duree=SILENCE_ENTRE_TOUCHES, delai=DELAI_SON):
        try:
            Attendre(lambda: self.Silence_depuis(depuis, duree), delai, "a sound then silence")
        except Echec:
            fin = self.Copie(depuis)
            entendus = sum(1 for o in fin if o != ecoute.SILENCE)
            raise Echec(f"waited {delai} s for a sound then silence: {entendus} of "
                        f"{len(fin)} samples captured since were not silent") from None

    def Instant(self, rang):
        """The latest time the sample of this rank can have reached the monitor: every
        chunk that holds it or follows it bounds it; the nearest chunks give the tightest
        bound, before the sink's drift matters."""
        with self._verrou:
            arrivees = list(self.arrivees)
        borne = None
        for instant, total in arrivees:
            if total <= rang:
                continue
            estimation = instant - (total - 1 - rang) / ecoute.TAUX
            borne = estimation if borne is None else min(borne, estimation)
            if instant - estimation > 1.0:
                break
        return borne

    def Arreter(self):
        self._capteur.terminate()
        self._capteur.wait()


class Capture_graphe(Capture):
    """A capture of the monitor through PipeWire's own client, each sample dated by the graph's
    own clock, the start of the cycle that brought it, at the graph's rate, so that no
    resampler of the capture's own delays it. Held, it keeps the graph at a desktop's cycle,
    as any other program playing does. Passive, it keeps no sink awake: the graph runs only
    while another stream plays, as on a desktop where the editor alone makes a sound, and
    nothing comes in between, which is the sink's silence; after the sink idled its first
    cycle comes at once, not in real time, so a chunk's arrival would not date its samples."""

    ENTETE = struct.Struct("<qI")  # the cycle's start in ns (CLOCK_MONOTONIC), the frames

    def __init__(self, taux, passive):
        self.taux = taux
        self.octets = bytearray()
        self.cycles = []  # (the cycle's start in s, samples received before it)
        self.derniere_arrivee = None
        self._verrou = threading.Lock()
        self._capteur = subprocess.Popen(
            [CAPTURE_GRAPHE, PUITS_SON, str(taux), "passive" if passive else "tenue"],
            stdout=subprocess.PIPE)
        self._fil = threading.Thread(target=self._Lire, daemon=True)
        self._fil.start()
        if not passive:
            Attendre(lambda: self.Taille() > 0, DELAI_SON, "the monitor's first samples")

    def _Lire(self):
        flot = self._capteur.stdout
        while True:
            entete = flot.read(self.ENTETE.size)
            if len(entete) < self.ENTETE.size:
                return
            debut, trames = self.ENTETE.unpack(entete)
            flottants = array.array("f", flot.read(4 * trames))
            with self._verrou:
                self.cycles.append((debut / 1e9, len(self.octets)))
                self.octets += Niveaux_8_bits(flottants)
                self.derniere_arrivee = time.monotonic()

    def Silence_depuis(self, depuis, duree):
        """True once something was heard after depuis and nothing came for duree seconds,
        or the last duree seconds that came are silent."""
        with self._verrou:
            fin = self.octets[depuis:]
            derniere = self.derniere_arrivee
        if all(o == ecoute.SILENCE for o in fin):
            return False
        if time.monotonic() - derniere >= duree:
            return True
        echantillons = int(duree * self.taux)
        return len(fin) >= echantillons and all(o == ecoute.SILENCE for o in fin[-echantillons:])

    def Instant(self, rang):
        """The start of the cycle that brought the sample of this rank, and its place in it."""
        with self._verrou:
            cycles = list(self.cycles)
        for debut, avant in reversed(cycles):
            if avant <= rang:
                return debut + (rang - avant) / self.taux
        return None
        self._fil.join()


def Separer_mixer():
    """Gives the program's mixer a sink of its own. The mixer drives the default sink, and
    the program's 100 % step on PulseAudio's 0 to 65536 range is 65500, which takes one
    from every sample and spoils the capture's exact matching. The clips still play on the
    captured sink (PULSE_SINK, inherited by every process started after), and the mixer's
    levels can be read on its own sink. PIPEWIRE_NODE does for PipeWire's ALSA plugin what
    PULSE_SINK does for the pulse route. Gives the level before the program starts."""
    subprocess.run(["pactl", "load-module", "module-null-sink", f"sink_name={PUITS_MIXER}",
                    "format=u8", f"rate={ecoute.TAUX}", "channels=1", "norewinds=1"],
                   check=True, capture_output=True)
    subprocess.run(["pactl", "set-sink-volume", PUITS_MIXER, VOLUME_MIXER_AVANT], check=True)
    subprocess.run(["pactl", "set-default-sink", PUITS_MIXER], check=True)
    os.environ["PULSE_SINK"] = PUITS_SON
    os.environ["PIPEWIRE_NODE"] = PUITS_SON
    return Volume_mixer()


def Volume_mixer():
    """The mixer sink's raw volume."""
    sortie = subprocess.run(["pactl", "get-sink-volume", PUITS_MIXER], check=True,
                            capture_output=True, text=True).stdout
    return int(re.search(r"(\d+) /", sortie).group(1))


def Xdotool(*arguments):
    return subprocess.run(["xdotool", *arguments], check=True, capture_output=True,
                          text=True).stdout


_affichage = None


def Affichage():
    """The window system of this run, X11 or Wayland, told by the wrapper that set it up;
    on Wayland its virtual keyboard is on the seat from the first call on."""
    global _affichage
    if _affichage is None:
        _affichage = affichage.Choisir()
    return _affichage


def Choisir_affichage(choisi):
    """Puts the caller's own window system in place of the run's, before the first key: one
    that checks where each key goes on its way to the program, for one."""
    global _affichage
    _affichage = choisi


def Fenetres(titre):
    return Affichage().Fenetres(titre)


def Fenetre_active():
    return Affichage().Fenetre_active()


def Delai_ecran_veille():
    """The X screen saver's timeout; None where the program has none (natively on
    Wayland)."""
    return Affichage().Delai_ecran_veille()


class Programme:
    """The real program started in its working directory; stopped by its process id if a
    test ends before it does."""

    def __init__(self, executable, dossier):
        self.dossier = dossier
        self.affichage = Affichage()
        self.journal = open(os.path.join(dossier, "..", "sortie-programme.txt"), "wb")
        self.processus = subprocess.Popen([executable], cwd=dossier, stdin=subprocess.DEVNULL,
                                          stdout=self.journal, stderr=subprocess.STDOUT)
        self.fenetre = None

    def Attendre_fenetre(self):
        def Trouvee():
            if self.processus.poll() is not None:
                raise Echec(f"the program ended at start with {self.processus.returncode}")
            fenetres = Fenetres(TITRE_FENETRE)
            return fenetres[0] if fenetres else None

        self.fenetre = Attendre(Trouvee, DELAI_DEMARRAGE, "the editor's window", 0.05)
        self.Focus()

    def Focus(self):
        self.affichage.Focus(self.fenetre)

    def Touches(self, *touches):
        self.affichage.Touches(*touches)

    def Attendre_boite(self):
        """Waits for an error box and leaves it open."""
        def Ouverte():
            if self.processus.poll() is not None:
                raise Echec("the program ended before its error box")
            fenetres = Fenetres(TITRE_BOITE)
            return fenetres[0] if fenetres else None

        return Attendre(Ouverte, DELAI_DEMARRAGE, "an error box", 0.05)

    def Fermer_boite(self):
        boite = Fenetres(TITRE_BOITE)[0]
        self.affichage.Focus(boite)
        self.affichage.Touches("Return")
        Attendre(lambda: not Fenetres(TITRE_BOITE), DELAI_SON, "the box to close", 0.05)

    def Attendre_fin(self, delai=DELAI_DEMARRAGE):
        try:
            return self.processus.wait(delai)
        except subprocess.TimeoutExpired:
            raise Echec(f"the program did not end within {delai} s")

    def Capture_ecran(self, chemin):
        self.affichage.Capture(self.fenetre, chemin)

    def Arreter(self):
        if self.processus.poll() is None:
            self.processus.kill()
            self.processus.wait()
        self.journal.close()


def Rapporter_echec(racine, nom, echec):
    """A failed run on standard error: what the program printed, then what failed."""
    journal = os.path.join(racine, "sortie-programme.txt")
    if os.path.exists(journal):
        with open(journal, "rb") as fichier:
            sys.stderr.write(fichier.read().decode("utf-8", "replace"))
    print(f"{nom}: FAILED: {echec}", file=sys.stderr)
