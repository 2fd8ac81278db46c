"""The real program's start-up, launched so many times: from launch to the first key heard,
each beside the goal of the wait calibration's own time plus 150 ms. The calibration's time
varies from one run to the next by tens of milliseconds, so both are taken several times
and their medians compared.

Usage: demarrage.py <okavire> <okavire_bench_calibration> <voice folder> <data folder>
<launches>, under tests/outils/avec-xvfb and tests/outils/avec-pulse (mesurer-demarrage
does that)."""

import os
import shutil
import statistics
import sys
import tempfile

import ressources


def Lancer(executable, dossier, capture):
    """One launch; gives the milliseconds from launch to the window and to the first key
    heard."""
    programme, fenetre, premier_son = ressources.Demarrer(executable, dossier, capture)
    programme.Arreter()
    return 1000 * fenetre, 1000 * premier_son


def main():
    executable, calibration, voix, donnees = (os.path.abspath(a) for a in sys.argv[1:5])
    lancements = int(sys.argv[5])
    racine = tempfile.mkdtemp(prefix="okavire-demarrage.")
    ressources.banc.Separer_mixer()
    capture = ressources.banc.Capture()
    mesures, calibrations = [], []
    try:
        for rang in range(lancements):
            dossier = os.path.join(racine, f"travail-{rang}")
            os.mkdir(dossier)
            ressources.Preparer_dossier(dossier, voix, donnees)
            mesures.append(Lancer(executable, dossier, capture))
            calibrations.append(ressources.Calibration_ms(calibration)[1])
    finally:
        capture.Arreter()
        shutil.rmtree(racine)

    fenetres = [fenetre for fenetre, _ in mesures]
    premiers = [premier for _, premier in mesures]
    print(f"Start-up over {lancements} launches (ms from launch):")
    print(f"  window found        median {statistics.median(fenetres):6.1f}   "
          f"{min(fenetres):.1f} to {max(fenetres):.1f}")
    print(f"  first key heard     median {statistics.median(premiers):6.1f}   "
          f"{min(premiers):.1f} to {max(premiers):.1f}")
    print(f"  wait calibration    median {statistics.median(calibrations):6.1f}   "
          f"{min(calibrations):.1f} to {max(calibrations):.1f}   (each the median of 5)")
    but = statistics.median(calibrations) + ressources.MARGE_DEMARRAGE_MS
    print(f"  goal: first key heard <= calibration + {ressources.MARGE_DEMARRAGE_MS} ms = "
          f"{but:.1f} ms (medians)   "
          f"{ressources.Verdict(statistics.median(premiers) <= but)}")


if __name__ == "__main__":
    main()
