"""The PipeWire graph a benchmark runs on, as the servers report it: the clock's rate and
quanta (`pw-metadata -n settings`) and the captured null sink's sample format (pactl).
tests/outils/pipewire-demarrer sets the graph up from OKAVIRE_GRAPHE_PIPEWIRE: the rig's
(banc, by default) or a Debian 12 GNOME desktop's (bureau). The desktop's figures are
checked against what the servers run, so that a run is never printed as the desktop's when
the graph is another."""

import os
import re
import subprocess

# What a GNOME desktop on Debian 12 runs: the clock, its quanta, and the sink's format.
BUREAU = {"clock.rate": "48000", "clock.quantum": "1024", "clock.min-quantum": "32",
          "clock.max-quantum": "2048"}
PUITS_BUREAU = "float32le 2ch 48000Hz"


def Choisi():
    """The graph the test tools were asked for: "banc" or "bureau"; None off PipeWire."""
    if not os.environ.get("OKAVIRE_PILE_SON", "").startswith("pipewire"):
        return None
    return os.environ.get("OKAVIRE_GRAPHE_PIPEWIRE", "banc")


def Reglages():
    sortie = subprocess.run(["pw-metadata", "-n", "settings"], check=True,
                            capture_output=True, text=True, timeout=10).stdout
    return dict(re.findall(r"key:'([^']*)' value:'([^']*)'", sortie))


def Format_puits(nom):
    sortie = subprocess.run(["pactl", "list", "sinks", "short"], check=True,
                            capture_output=True, text=True, timeout=10).stdout
    for ligne in sortie.splitlines():
        champs = ligne.split("\t")
        if len(champs) >= 4 and champs[1] == nom:
            return champs[3]
    return None


def Decrire(puits):
    """One line telling the graph and the sink `puits`, or None off PipeWire; stops the
    benchmark when the desktop's graph was asked for and the servers run another."""
    graphe = Choisi()
    if graphe is None:
        return None
    reglages = Reglages()
    format_puits = Format_puits(puits)
    if graphe == "bureau":
        ecarts = [f"{cle} {reglages.get(cle)} (not {attendu})"
                  for cle, attendu in BUREAU.items() if reglages.get(cle) != attendu]
        if format_puits != PUITS_BUREAU:
            ecarts.append(f"sink {format_puits} (not {PUITS_BUREAU})")
        if ecarts:
            raise SystemExit("the PipeWire graph is not the GNOME desktop's: " + ", ".join(ecarts))
    nom = {"banc": "the rig's", "bureau": "a Debian 12 GNOME desktop's"}.get(graphe, graphe)
    return (f"PipeWire graph ({nom}, OKAVIRE_GRAPHE_PIPEWIRE={graphe}): "
            f"{reglages.get('clock.rate')} Hz, quantum {reglages.get('clock.quantum')} "
            f"({reglages.get('clock.min-quantum')}-{reglages.get('clock.max-quantum')}); "
            f"sink {puits}: {format_puits}")
