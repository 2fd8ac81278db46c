"""The threads that write sound run in real time, the window's thread does not: the real
program, on Xvfb and a sound server, typed at and heard.

Usage: temps_reel.py <okavire executable> <route>, under tests/outils/avec-xvfb and a sound
stack's wrapper:
  realtimekit  a system bus of the test's own where a stand-in RealtimeKit (realtimekit.py)
               grants each request: the program's sound threads ask it, bounded as it
               requires, and only they;
  noyau        no system bus: the threads set their scheduling themselves, as a process
               allowed to (here, root) may."""

import json
import os
import shutil
import subprocess
import sys
import tempfile

import banc
import scenarios
import veille

ICI = os.path.dirname(os.path.abspath(__file__))
PRIORITE = 3
SCHED_OTHER, SCHED_RR = 0, 2
# The thread that feeds the stream.
FILS_AU_MOINS = 1
# RealtimeKit's own bound, or the looser one of threads that set their scheduling themselves.
LIMITES_TEMPS_REEL_US = {"realtimekit": ("100000", "200000"), "noyau": ("1000000", "2000000")}


def Ordonnancement(pid, fil):
    """(policy, real-time priority) of one thread, from its stat line."""
    with open(f"/proc/{pid}/task/{fil}/stat", encoding="utf-8") as fichier:
        champs = fichier.read().rsplit(")", 1)[1].split()
    return int(champs[38]) & 0xff, int(champs[37])


def Fils(pid):
    return {int(fil): Ordonnancement(pid, fil) for fil in os.listdir(f"/proc/{pid}/task")}


def Limite_temps_reel(pid):
    with open(f"/proc/{pid}/limits", encoding="utf-8") as fichier:
        ligne = next(l for l in fichier if l.startswith("Max realtime timeout"))
    return tuple(ligne.split()[3:5])


def Verifier_fils(pid, route):
    fils = Fils(pid)
    scenarios.Verifier_egal(fils[pid], (SCHED_OTHER, 0), "the window thread's scheduling")
    temps_reel = {fil for fil, (politique, _) in fils.items() if politique == SCHED_RR}
    scenarios.Verifier(len(temps_reel) >= FILS_AU_MOINS,
                       f"{len(temps_reel)} real-time threads, at least {FILS_AU_MOINS} expected")
    priorites = {fils[fil][1] for fil in temps_reel}
    scenarios.Verifier_egal(priorites, {PRIORITE}, "the real-time priorities")
    scenarios.Verifier_egal(Limite_temps_reel(pid), LIMITES_TEMPS_REEL_US[route],
                            "the real-time time limit (soft, hard)")
    return temps_reel


def Verifier_demandes(journal, pid, temps_reel):
    with open(journal, encoding="utf-8") as fichier:
        demandes = [json.loads(l) for l in fichier if l.endswith("\n")][1:]
    scenarios.Verifier(demandes, "no request reached RealtimeKit")
    demandes_fils = {d["fil"] for d in demandes}
    scenarios.Verifier(pid not in demandes_fils, "the window thread asked for real time")
    scenarios.Verifier_egal({d["priorite"] for d in demandes}, {PRIORITE}, "priorities asked")
    # Granted with a reset on fork, as RealtimeKit does: only the threads that asked are in
    # real time, and each of those still alive is.
    vivants = demandes_fils & set(Fils(pid))
    scenarios.Verifier_egal(temps_reel, vivants, "the real-time threads, those that asked")


def Essayer(session, route, journal):
    programme = session.programme
    programme.Attendre_fenetre()
    for touche in ("a", "b"):
        session.Touche(touche)
    scenarios.Verifier_entendu(session, ["A.PHO", "B.PHO"])
    pid = programme.processus.pid
    temps_reel = Verifier_fils(pid, route)
    if route == "realtimekit":
        Verifier_demandes(journal, pid, temps_reel)


def main():
    executable, route = os.path.abspath(sys.argv[1]), sys.argv[2]
    racine = tempfile.mkdtemp(prefix="okavire-temps-reel.")
    dossier = os.path.join(racine, "travail")
    os.mkdir(dossier)
    journal = os.path.join(racine, "realtimekit.jsonl")
    a_arreter = []
    try:
        scenarios.Preparer_dossier(dossier)
        if route == "realtimekit":
            bus = veille.Bus(racine, "systeme")
            a_arreter.append(bus.Arreter)
            os.environ["DBUS_SYSTEM_BUS_ADDRESS"] = bus.adresse
            service = subprocess.Popen(
                [sys.executable, os.path.join(ICI, "realtimekit.py"), journal])
            a_arreter.append(lambda: veille.Arreter(service))
            banc.Attendre(lambda: os.path.exists(journal) and os.path.getsize(journal) > 0,
                          veille.DELAI_BUS, "the stand-in RealtimeKit")
        else:
            os.environ["DBUS_SYSTEM_BUS_ADDRESS"] = f"unix:path={racine}/aucun-bus"
        session = scenarios.Session(executable, dossier)
        a_arreter.append(session.Arreter)
        Essayer(session, route, journal)
        for arreter in reversed(a_arreter):
            arreter()
        a_arreter.clear()
        scenarios.Verifier_discretion(os.path.join(racine, "sortie-programme.txt"))
    except banc.Echec as echec:
        banc.Rapporter_echec(racine, f"temps_reel {route}", echec)
        return 1
    finally:
        for arreter in reversed(a_arreter):
            arreter()
        shutil.rmtree(racine, ignore_errors=True)
    print(f"temps_reel {route}: passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
