"""Key-to-sound latency of the real program: from a key sent with xdotool to the first
sample of its clip in the sound server's monitor, beside aplay starting the same clip in the
same run (the floor of the rig). Both are measured with the same method in the same
capture: a sample is dated from the arrival of the capture's chunks (see banc.Capture).

Usage: latence.py <okavire executable> [rounds], under tests/outils/avec-xvfb and
tests/outils/avec-pulse (mesurer-latence does that)."""

import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ICI = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(ICI, "..", "..", "tests", "programme"))

import banc  # noqa: E402
import ecoute  # noqa: E402
import scenarios  # noqa: E402

TOURS_PAR_DEFAUT = 60
CLIP = "A.PHO"


def Premier_son(capture, depuis):
    octets = capture.Copie(depuis)
    for rang, octet in enumerate(octets):
        if octet != ecoute.SILENCE:
            return depuis + rang
    raise banc.Echec("nothing heard")


def Mesurer(capture, declencher):
    """Seconds from the trigger to the first sample of the sound it started."""
    depuis = capture.Taille()
    instant = time.monotonic()
    declencher()
    capture.Attendre_silence(depuis)
    return capture.Instant(Premier_son(capture, depuis)) - instant


def Centile(valeurs, part):
    rangees = sorted(valeurs)
    return rangees[min(len(rangees) - 1, int(part * len(rangees)))]


def Imprimer(nom, valeurs):
    print(f"{nom:<28} median {1000 * statistics.median(valeurs):6.1f} ms"
          f"   p90 {1000 * Centile(valeurs, 0.9):6.1f} ms   (n = {len(valeurs)})")


def main():
    executable = os.path.abspath(sys.argv[1])
    tours = int(sys.argv[2]) if len(sys.argv) > 2 else TOURS_PAR_DEFAUT
    racine = tempfile.mkdtemp(prefix="okavire-latence.")
    dossier = os.path.join(racine, "travail")
    os.mkdir(dossier)
    scenarios.Preparer_dossier(dossier)
    clip = os.path.join(dossier, CLIP)
    aplay = ["aplay", "-q", "-t", "raw", "-f", "U8", "-r", str(ecoute.TAUX), "-c", "1", clip]
    session = scenarios.Session(executable, dossier)
    try:
        session.programme.Attendre_fenetre()
        touches, lecteur = [], []
        for _ in range(tours):
            touches.append(Mesurer(session.capture, lambda: session.programme.Touches("a")))
            lecteur.append(Mesurer(session.capture, lambda: subprocess.run(aplay, check=True)))
    finally:
        session.Arreter()
        shutil.rmtree(racine)
    print(f"From the trigger to the first sample in the monitor (capture latency "
          f"{banc.LATENCE_CAPTURE_MS} ms, samples dated by the arrival of their chunks):")
    Imprimer("key to the program's clip", touches)
    Imprimer("aplay of the same clip", lecteur)
    ecarts = [t - a for t, a in zip(touches, lecteur)]
    print(f"{'difference (key - aplay)':<28} median {1000 * statistics.median(ecarts):6.1f} ms"
          f"   medians {1000 * (statistics.median(touches) - statistics.median(lecteur)):.1f} ms"
          f"   p90s {1000 * (Centile(touches, 0.9) - Centile(lecteur, 0.9)):.1f} ms")


if __name__ == "__main__":
    main()
