"""Keys typed into the real program while the machine is overloaded: so many busy processes
run beside it while keys are sent at a steady pace; prints how many of them the text holds
after a save, and how many error boxes opened (a box takes the keys typed while it is
open). Goal: every key in the text.

Usage: charge.py <okavire> <voice folder> <data folder> <keys> <busy processes>, under
tests/outils/avec-xvfb and tests/outils/avec-pulse (mesurer-charge does that)."""

import os
import shutil
import subprocess
import sys
import tempfile

import ressources

PAS_FRAPPE = 0.02


def Occuper(nombre):
    return [subprocess.Popen(["sh", "-c", "while :; do :; done"]) for _ in range(nombre)]


def Sous_charge(programme, capture, texte, charge):
    occupants = Occuper(charge)
    try:
        duree = ressources.Taper(texte, PAS_FRAPPE)
    finally:
        for occupant in occupants:
            occupant.kill()
            occupant.wait()
    ressources.Attendre_calme(capture)
    return duree


def main():
    executable, voix, donnees = (os.path.abspath(a) for a in sys.argv[1:4])
    nombre, charge = int(sys.argv[4]), int(sys.argv[5])
    racine = tempfile.mkdtemp(prefix="okavire-charge.")
    dossier = os.path.join(racine, "travail")
    os.mkdir(dossier)
    ressources.Preparer_dossier(dossier, voix, donnees)
    ressources.banc.Separer_mixer()
    capture = ressources.banc.Capture()
    programme = None
    try:
        programme, _, _ = ressources.Demarrer(executable, dossier, capture)
        ressources.Attendre_calme(capture)
        ressources.Effacer_texte(programme, capture)
        texte = ressources.Texte_a_taper(nombre)
        duree = Sous_charge(programme, capture, texte, charge)
        boites = len(ressources.banc.Fenetres(ressources.banc.TITRE_BOITE))
        sauve = ressources.Sauver_et_lire(programme, capture, dossier)
    finally:
        if programme is not None:
            programme.Arreter()
        capture.Arreter()
        shutil.rmtree(racine)
    print(f"{nombre} keys sent in {duree:.1f} s beside {charge} busy processes "
          f"on {os.cpu_count()} cores (load average {os.getloadavg()[0]:.1f})")
    print(f"  keys in the saved text    {len(sauve):6d}   goal {nombre}   "
          f"{ressources.Verdict(sauve == texte)}")
    print(f"  boxes open at the end     {boites:6d}")


if __name__ == "__main__":
    main()
