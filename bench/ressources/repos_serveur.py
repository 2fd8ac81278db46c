"""What the editor costs the sound server: the server's processor time over a spell without
the editor, then while a user types fast, then with the editor idle just after a key, then
idle past the 3 s after which a stream that cannot pause would be closed, the last beside the
goal; and how many streams the server holds for the editor, how many of them run (not corked),
and the state of its sink.

Times are read from every thread's scheduler statistics (nanoseconds), as a server's idle
cost is far below the clock ticks of /proc/PID/stat. On PipeWire the graph is printed first,
the rig's or a GNOME desktop's (OKAVIRE_GRAPHE_PIPEWIRE=bureau, checked: see
bench/latence/graphe.py).

With OKAVIRE_REPOS_MUSIQUE=1 another program plays throughout (silence, through the server's
pulse side, asking for 21 ms), as music would: every figure then includes it, the streams
counted too, and the editor's streams stay active beside it.

Usage: repos_serveur.py <okavire>, under tests/outils/avec-xvfb and a sound wrapper
(mesurer-repos-serveur does that)."""

import os
import shutil
import subprocess
import sys
import tempfile
import time

ICI = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(ICI, "..", "..", "tests", "programme"))
sys.path.insert(0, os.path.join(ICI, "..", "latence"))

import banc  # noqa: E402
import graphe  # noqa: E402
import scenarios  # noqa: E402

DUREE = 10.0
DUREE_SPARES = 2.5  # within the 3 s after a key
REPOS_SPARES = 4.0  # past those 3 s
CADENCE_FRAPPE = 0.2  # s between two keys: five keys a second, a fast typist
TEXTE_FRAPPE = "bonjour"
BUT = 0.1  # % of one core
MUSIQUE = ["pacat", "--playback", "--raw", "--format=s16le", "--rate=48000", "--channels=1",
           "--latency-msec=21", "/dev/zero"]


def Temps_serveur():
    """Seconds of processor time used so far by the sound server's processes."""
    total = 0
    for pid in os.environ["OKAVIRE_SON_PIDS"].split():
        taches = f"/proc/{pid}/task"
        for tache in os.listdir(taches):
            with open(f"{taches}/{tache}/schedstat") as fichier:
                total += int(fichier.read().split()[0])
    return total / 1e9


def Part_d_un_coeur(duree):
    debut = Temps_serveur()
    time.sleep(duree)
    return 100 * (Temps_serveur() - debut) / duree


def Part_en_tapant(programme, duree):
    """The server's share of a core while the user types a key every CADENCE_FRAPPE."""
    debut_temps, debut = Temps_serveur(), time.monotonic()
    touches = 0
    while time.monotonic() - debut < duree:
        programme.Touches(TEXTE_FRAPPE[touches % len(TEXTE_FRAPPE)])
        touches += 1
        time.sleep(CADENCE_FRAPPE)
    return 100 * (Temps_serveur() - debut_temps) / (time.monotonic() - debut)


def Flux_et_puits():
    """The streams the server holds, those of them running, and the sink's state."""
    flux = subprocess.run(["pactl", "list", "sink-inputs"], check=True,
                          capture_output=True, text=True).stdout.splitlines()
    tenus = sum(1 for ligne in flux if ligne.startswith("Sink Input #"))
    en_pause = sum(1 for ligne in flux if ligne.strip() == "Corked: yes")
    puits = subprocess.run(["pactl", "list", "sinks", "short"], check=True,
                           capture_output=True, text=True).stdout.splitlines()
    etats = [ligne.split("\t")[-1] for ligne in puits
             if ligne.split("\t")[1:2] == [banc.PUITS_SON]]
    return f"{tenus} stream(s), {tenus - en_pause} running", etats[0] if etats else "?"


def main():
    executable = os.path.abspath(sys.argv[1])
    description_graphe = graphe.Decrire(banc.PUITS_SON)
    racine = tempfile.mkdtemp(prefix="okavire-repos.")
    dossier = os.path.join(racine, "travail")
    os.mkdir(dossier)
    scenarios.Preparer_dossier(dossier)
    musique = None
    if os.environ.get("OKAVIRE_REPOS_MUSIQUE") == "1":
        musique = subprocess.Popen(MUSIQUE, stderr=subprocess.DEVNULL)
        print("beside another program playing (pacat, 21 ms)")
    time.sleep(1.0)
    sans = Part_d_un_coeur(DUREE)
    programme = banc.Programme(executable, dossier)
    try:
        programme.Attendre_fenetre()
        time.sleep(1.5)
        frappe = Part_en_tapant(programme, DUREE)
        time.sleep(REPOS_SPARES)
        programme.Touches("a")
        time.sleep(0.3)
        flux_ouverts, etat_ouverts = Flux_et_puits()
        spares = Part_d_un_coeur(DUREE_SPARES)
        time.sleep(REPOS_SPARES - DUREE_SPARES)
        flux_repos, etat_repos = Flux_et_puits()
        repos = Part_d_un_coeur(DUREE)
    finally:
        programme.Arreter()
        if musique is not None:
            musique.terminate()
            musique.wait()
        shutil.rmtree(racine)
    if description_graphe:
        print(description_graphe)
    print(f"{'server without the editor':<44} {sans:6.3f} % of a core")
    print(f"{'editor while typing, 5 keys a second':<44} {frappe:6.3f} % of a core")
    print(f"{'editor idle after a key (0.3-2.8 s)':<44} {spares:6.3f} % of a core   "
          f"{flux_ouverts}, sink {etat_ouverts}")
    print(f"{'editor idle (after 4 s)':<44} {repos:6.3f} % of a core   "
          f"{flux_repos}, sink {etat_repos}")
    verdict = "met" if repos - sans <= BUT else "missed"
    print(f"{'difference, idle editor':<44} {repos - sans:+6.3f} % "
          f"(goal: <= {BUT} %: {verdict})")


if __name__ == "__main__":
    main()
