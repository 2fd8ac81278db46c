"""Key-to-sound latency of the real program: from a key sent with xdotool to the first
sample of its clip in the sound server's monitor, beside aplay starting the same clip in the
same run (the floor of the rig). Both are measured with the same method in the same
capture: a sample is dated from the arrival of the capture's chunks (see banc.Capture).
aplay plays the clip as the program does, in 16-bit samples.

Keys typed at a steady pace find a stream opened ahead of them; the first key after a pause
longer than the spares' rest opens its own. Both are measured, the second over fewer keys.

Usage: latence.py <okavire executable> [rounds] [rounds after a pause], under
tests/outils/avec-xvfb and a sound wrapper (mesurer-latence does that)."""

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
TOURS_APRES_PAUSE_PAR_DEFAUT = 10
# Longer than the 3 s after which an unclaimed spare closes its stream.
PAUSE = 3.5
DEMARRAGE = 1.5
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
    print(f"{nom:<32} median {1000 * statistics.median(valeurs):6.1f} ms"
          f"   p90 {1000 * Centile(valeurs, 0.9):6.1f} ms   (n = {len(valeurs)})")


def Imprimer_but(nom, touches, lecteur):
    """The goal: the key's median at or below aplay's, its p90 at most aplay's."""
    medianes = statistics.median(touches) - statistics.median(lecteur)
    p90 = Centile(touches, 0.9) - Centile(lecteur, 0.9)
    verdict = "met" if medianes <= 0 and p90 <= 0 else "missed"
    print(f"{nom:<32} medians {1000 * medianes:+.1f} ms   p90s {1000 * p90:+.1f} ms"
          f"   (goal: both <= 0: {verdict})")


def Clip_16_bits(clip):
    """The clip as the program hands it to ALSA: signed 16-bit samples."""
    chemin = clip + ".s16"
    with open(clip, "rb") as source, open(chemin, "wb") as cible:
        cible.write(b"".join(((o - ecoute.SILENCE) * 256).to_bytes(2, "little", signed=True)
                             for o in source.read()))
    return chemin


def main():
    executable = os.path.abspath(sys.argv[1])
    tours = int(sys.argv[2]) if len(sys.argv) > 2 else TOURS_PAR_DEFAUT
    tours_pause = int(sys.argv[3]) if len(sys.argv) > 3 else TOURS_APRES_PAUSE_PAR_DEFAUT
    racine = tempfile.mkdtemp(prefix="okavire-latence.")
    dossier = os.path.join(racine, "travail")
    os.mkdir(dossier)
    scenarios.Preparer_dossier(dossier)
    clip = Clip_16_bits(os.path.join(dossier, CLIP))
    aplay = ["aplay", "-q", "-t", "raw", "-f", "S16_LE", "-r", str(ecoute.TAUX), "-c", "1", clip]
    session = scenarios.Session(executable, dossier)
    try:
        session.programme.Attendre_fenetre()
        # The editor starts once the window is drawn, after its half-second wait
        # calibration: a key sent before would measure the start-up.
        time.sleep(DEMARRAGE)
        touches, lecteur, apres_pause, lecteur_pause = [], [], [], []
        for _ in range(tours):
            touches.append(Mesurer(session.capture, lambda: session.programme.Touches("a")))
            lecteur.append(Mesurer(session.capture, lambda: subprocess.run(aplay, check=True)))
        for _ in range(tours_pause):
            time.sleep(PAUSE)
            apres_pause.append(Mesurer(session.capture, lambda: session.programme.Touches("a")))
            time.sleep(PAUSE)
            lecteur_pause.append(Mesurer(session.capture,
                                         lambda: subprocess.run(aplay, check=True)))
    finally:
        session.Arreter()
        shutil.rmtree(racine)
    print(f"From the trigger to the first sample in the monitor (capture latency "
          f"{banc.LATENCE_CAPTURE_MS} ms, samples dated by the arrival of their chunks):")
    Imprimer("key to the program's clip", touches)
    Imprimer("aplay of the same clip", lecteur)
    Imprimer_but("key - aplay", touches, lecteur)
    if apres_pause:
        print(f"After {PAUSE} s without a sound (the spares closed, the sink idle):")
        Imprimer("key to the program's clip", apres_pause)
        Imprimer("aplay of the same clip", lecteur_pause)
        Imprimer_but("key - aplay", apres_pause, lecteur_pause)


if __name__ == "__main__":
    main()
