"""The cycles a PipeWire graph misses while the editor is typed at beside music: a 48 kHz
stream plays while 300 keys are typed at 8 a second, with a pause of 3.5 s every 50 keys.
Counted in the daemon's journal: each "graph not finished" line, with the suppressed events its
rate limit adds. Run under tests/outils/avec-xvfb and avec-pipewire on the desktop's graph, the
daemon logging at pw.node:4:
  PIPEWIRE_DEBUG=3,pw.node:4 OKAVIRE_GRAPHE_PIPEWIRE=bureau \
  OKAVIRE_LISTE_CHARGEMENT=BUILD/okavire_liste_chargement tests/outils/avec-xvfb \
  tests/outils/avec-pipewire pulse /usr/bin/python3 bench/latence/cycles_musique.py \
  BUILD/okavire [musique-seule]
OKAVIRE_CYCLES_LATENCE_MUSIQUE sets the music's latency (1024/48000 by default);
OKAVIRE_CYCLES_JOURNAL names a file that gets a copy of the daemon's journal."""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

ICI = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(ICI, "..", "..", "tests", "programme"))

import banc  # noqa: E402
import scenarios  # noqa: E402

TOUCHES = 300
PAR_SECONDE = 8
PAUSE = 3.5
TOUCHES_ENTRE_PAUSES = 50
MANQUE = re.compile(r"graph not finished(?: \((\d+) suppressed\))?")


def Cycles_manques(journal, depuis):
    with open(journal, "rb") as fichier:
        fichier.seek(depuis)
        texte = fichier.read().decode(errors="replace")
    return sum(1 + int(m.group(1) or 0) for m in MANQUE.finditer(texte))


def Musique(racine):
    chemin = os.path.join(racine, "musique.wav")
    subprocess.run(["sox", "-n", "-r", "48000", "-c", "2", "-b", "16", chemin, "synth", "120",
                    "sine", "440", "vol", "0.3"], check=True)
    latence = os.environ.get("OKAVIRE_CYCLES_LATENCE_MUSIQUE", "1024/48000")
    return subprocess.Popen(["pw-play", f"--latency={latence}", chemin],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def main():
    executable = os.path.abspath(sys.argv[1])
    avec_editeur = len(sys.argv) < 3 or sys.argv[2] != "musique-seule"
    journal = os.path.join(os.environ["XDG_RUNTIME_DIR"], "pipewire.log")
    racine = tempfile.mkdtemp(prefix="okavire-cycles.")
    dossier = os.path.join(racine, "travail")
    os.mkdir(dossier)
    scenarios.Preparer_dossier(dossier)
    musique = Musique(racine)
    programme = None
    try:
        time.sleep(1)
        if avec_editeur:
            programme = banc.Programme(executable, dossier)
            programme.Attendre_fenetre()
            time.sleep(1)
        depuis = os.path.getsize(journal)
        debut = time.monotonic()
        for rang in range(TOUCHES):
            if rang and rang % TOUCHES_ENTRE_PAUSES == 0:
                time.sleep(PAUSE)
            if programme:
                programme.Touches("a")
            time.sleep(max(0.0, debut + (rang + 1) / PAR_SECONDE + PAUSE *
                           (rang // TOUCHES_ENTRE_PAUSES) - time.monotonic()))
        time.sleep(2)
        if os.environ.get("OKAVIRE_CYCLES_JOURNAL"):
            shutil.copy(journal, os.environ["OKAVIRE_CYCLES_JOURNAL"])
        print(f"{'editor and music' if avec_editeur else 'music alone'}: "
              f"{Cycles_manques(journal, depuis)} missed cycles "
              f"in {time.monotonic() - debut:.0f} s")
    finally:
        if programme:
            programme.Arreter()
        musique.terminate()
        musique.wait()
        shutil.rmtree(racine, ignore_errors=True)


if __name__ == "__main__":
    main()
