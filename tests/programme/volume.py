"""The volume key heard at the level it sets: the program's clips and its mixer both reach
the default sink, as on a user's desktop, and the sink's monitor is read as floats. Each
step's clip must come out as the test clip scaled by the sink's new volume, with nothing
added; leaving gives the sink its former volume back.

Usage: volume.py <okavire executable>, under a window wrapper (tests/outils/avec-xvfb or
avec-sway) and a sound wrapper (avec-pulse or avec-pipewire)."""

import array
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time

import banc
import ecoute
import scenarios

PUITS = "voix"
VOLUME_AVANT = 40
# PulseAudio's and PipeWire's volumes are cubic: a sink at p % scales samples by (p/100)^3.
EXPOSANT_VOLUME = 3
# The sink keeps floats: the gain is off only by the program's own rounding of its steps,
# and what the gain does not explain is rounding too, far below an offset or a click.
ECART_GAIN_RELATIF = 0.05
RESIDU_MAX = 1e-3
SEUIL_SILENCE = 1e-7
PAUSE_APRES_TOUCHE = 0.6


class Capture_flottants:
    """parec on the sink's monitor, every float kept."""

    def __init__(self):
        self.echantillons = array.array("f")
        self._reste = b""
        self._verrou = threading.Lock()
        self._parec = subprocess.Popen(
            ["parec", "-d", f"{PUITS}.monitor", "--format=float32le", f"--rate={ecoute.TAUX}",
             "--channels=1", "--raw", f"--latency-msec={banc.LATENCE_CAPTURE_MS}"],
            stdout=subprocess.PIPE)
        self._fil = threading.Thread(target=self._Lire, daemon=True)
        self._fil.start()
        banc.Attendre(lambda: len(self.Copie()) > 0, banc.DELAI_SON, "the monitor's samples")

    def _Lire(self):
        while morceau := os.read(self._parec.stdout.fileno(), 4096):
            self._reste += morceau
            entiers = len(self._reste) - len(self._reste) % 4
            with self._verrou:
                self.echantillons.frombytes(self._reste[:entiers])
            self._reste = self._reste[entiers:]

    def Copie(self):
        with self._verrou:
            return array.array("f", self.echantillons)

    def Arreter(self):
        self._parec.terminate()
        self._parec.wait()
        self._fil.join()


def Volume_puits():
    sortie = subprocess.run(["pactl", "get-sink-volume", PUITS], check=True,
                            capture_output=True, text=True).stdout
    return int(re.search(r"(\d+)%", sortie).group(1))


def Preparer_puits():
    """A sink of floats, the default: ALSA's `default` PCM and ctl both reach it."""
    subprocess.run(["pactl", "load-module", "module-null-sink", f"sink_name={PUITS}",
                    "format=float32le", f"rate={ecoute.TAUX}", "channels=1", "norewinds=1"],
                   check=True, capture_output=True)
    subprocess.run(["pactl", "set-default-sink", PUITS], check=True)
    subprocess.run(["pactl", "set-sink-volume", PUITS, f"{VOLUME_AVANT}%"], check=True)
    for variable in ("PULSE_SINK", "PIPEWIRE_NODE"):
        os.environ.pop(variable, None)


def Passages(echantillons):
    """The runs of sound in the capture, split on silences longer than a few samples."""
    passages, debut, calme = [], None, 0
    for rang, valeur in enumerate(echantillons):
        if abs(valeur) > SEUIL_SILENCE:
            debut = rang if debut is None else debut
            calme = 0
        elif debut is not None:
            calme += 1
            if calme > 20:
                passages.append(echantillons[debut:rang - calme + 1])
                debut, calme = None, 0
    if debut is not None:
        passages.append(echantillons[debut:])
    return passages


def Gain(passage, clip):
    """The factor that best scales the clip onto what was heard, and the largest sample
    that it leaves unexplained (an offset, a click or another sound)."""
    forme = [(o - ecoute.SILENCE) / 128 for o in clip]
    if len(passage) != len(forme):
        return None, float("inf")
    gain = sum(p * f for p, f in zip(passage, forme)) / sum(f * f for f in forme)
    return gain, max(abs(p - gain * f) for p, f in zip(passage, forme))


def Resume(passage):
    return f"{len(passage)} samples from {min(passage):.3f} to {max(passage):.3f}"


def Verifier_passage(passage, nom, pourcentage):
    gain, residu = Gain(passage, scenarios.BANQUE[nom])
    attendu = (pourcentage / 100) ** EXPOSANT_VOLUME
    scenarios.Verifier(gain is not None and abs(gain - attendu) <= ECART_GAIN_RELATIF * attendu
                       and residu <= RESIDU_MAX,
                       f"{nom} at {pourcentage} %: heard {len(passage)} samples, gain {gain} "
                       f"(expected {attendu:.4f}), unexplained up to {residu}")


def Volume(executable, dossier):
    Preparer_puits()
    capture = Capture_flottants()
    programme = banc.Programme(executable, dossier)
    try:
        programme.Attendre_fenetre()
        # The editor's start-up sets the mixer to its first step once the wait is calibrated.
        banc.Attendre(lambda: Volume_puits() == 100, banc.DELAI_DEMARRAGE,
                      "the mixer at the first step's level", 0.05)
        attendus = []
        for touche, nom in (("a", "A.PHO"), ("twosuperior", "SON.PHO"), ("b", "B.PHO"),
                            ("twosuperior", "SON.PHO"), ("c", "C.PHO")):
            programme.Touches(touche)
            time.sleep(PAUSE_APRES_TOUCHE)
            attendus.append((nom, Volume_puits()))
        scenarios.Verifier_egal([p for _, p in attendus], [100, 50, 50, 25, 25],
                                "the sink's volume after each key")
        passages = Passages(capture.Copie())
        scenarios.Verifier(len(passages) == len(attendus),
                           f"{len(attendus)} sounds expected, heard {len(passages)}: "
                           + ", ".join(Resume(p) for p in passages))
        for passage, (nom, pourcentage) in zip(passages, attendus):
            Verifier_passage(passage, nom, pourcentage)
        for _ in range(3):
            programme.Touches("Escape")
            time.sleep(PAUSE_APRES_TOUCHE)
        scenarios.Verifier_egal(programme.Attendre_fin(), 0, "exit code")
        scenarios.Verifier_egal(Volume_puits(), VOLUME_AVANT, "the sink's volume after leaving")
    finally:
        programme.Arreter()
        capture.Arreter()


def main():
    executable = os.path.abspath(sys.argv[1])
    racine = tempfile.mkdtemp(prefix="okavire-volume.")
    dossier = os.path.join(racine, "travail")
    os.mkdir(dossier)
    try:
        scenarios.Preparer_dossier(dossier)
        Volume(executable, dossier)
    except banc.Echec as echec:
        print(f"volume: FAILED: {echec}", file=sys.stderr)
        return 1
    finally:
        shutil.rmtree(racine)
    print("volume: passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
