"""What the running editor costs the machine, each figure printed beside its goal: the
processor time while idle and while typed at, the time from launch to the first key heard
(beside the wait calibration's own time), the resident memory before and after typing, and
a minute of sustained typing that must lose no key, leak no descriptor and open no box.

The real program runs with the real voice in a working directory of its own; keys are sent
with xdotool; a sample is dated from the arrival of the capture's chunks (banc.Capture).

Usage: ressources.py <okavire> <okavire_bench_calibration> <voice folder> <data folder>,
under tests/outils/avec-xvfb and tests/outils/avec-pulse (mesurer-ressources does that)."""

import os
import shutil
import subprocess
import sys
import tempfile
import time

ICI = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(ICI, "..", "..", "tests", "programme"))

import banc  # noqa: E402
import ecoute  # noqa: E402

TICS_PAR_SECONDE = os.sysconf("SC_CLK_TCK")
DUREE_REPOS = 10.0
PAS_FRAPPE_LENTE = 0.1
BUT_REPOS = 0.5  # % of one core
MARGE_DEMARRAGE_MS = 150
PAS_ESSAI_DEMARRAGE = 0.02
FRAPPES_MEMOIRE = 10000
PAS_FRAPPE_MEMOIRE = 0.005
MARGE_MEMOIRE_KO = 1024
FRAPPES_SOUTENUES = 1200  # 20 keys a second for 60 s
PAS_FRAPPE_SOUTENUE = 0.045  # plus the key itself: about 50 ms
PHRASE = "le petit chat dort sous la table "
TEXTE_ANCIEN = b"ancien texte"
DELAI_RETOUR = 30.0


def Texte_a_taper(nombre):
    return (PHRASE * (nombre // len(PHRASE) + 1))[:nombre]


def Temps_processeur(pid):
    """Seconds of processor time used so far by every thread of the process."""
    with open(f"/proc/{pid}/stat") as fichier:
        champs = fichier.read().rsplit(")", 1)[1].split()
    # utime and stime are fields 14 and 15; the list starts at field 3.
    return (int(champs[11]) + int(champs[12])) / TICS_PAR_SECONDE


def Resident_ko(pid):
    with open(f"/proc/{pid}/status") as fichier:
        for ligne in fichier:
            if ligne.startswith("VmRSS:"):
                return int(ligne.split()[1])
    raise banc.Echec("no VmRSS")


def Descripteurs(pid):
    return len(os.listdir(f"/proc/{pid}/fd"))


def Compte_rendu(sauve, tape):
    if sauve == tape:
        return f"every key inserted ({len(tape)})   ok"
    commun = next((i for i, (a, b) in enumerate(zip(sauve, tape)) if a != b),
                  min(len(sauve), len(tape)))
    return (f"{len(sauve)} characters saved for {len(tape)} typed, first difference at "
            f"{commun}: {sauve[commun:commun + 20]!r}   MISSED")


def Verdict(bon):
    return "ok" if bon else "MISSED"


def Calibration_ms(calibration):
    sortie = subprocess.run([calibration], check=True, capture_output=True, text=True).stdout
    return [float(valeur) for valeur in sortie.split()]


def Preparer_dossier(dossier, voix, donnees):
    for nom in os.listdir(voix):
        if nom.endswith(".PHO"):
            shutil.copy(os.path.join(voix, nom), dossier)
    for nom in ("AIDE.TXT", "FICHIER.FIC"):
        shutil.copy(os.path.join(donnees, nom), dossier)
    # F2 reads the text it replaces: a missing one would be reported in a box.
    with open(os.path.join(dossier, "TEXTE.TXT"), "wb") as fichier:
        fichier.write(TEXTE_ANCIEN)


def Premier_son(capture, depuis):
    octets = capture.Copie(depuis)
    for rang, octet in enumerate(octets):
        if octet != ecoute.SILENCE:
            return depuis + rang
    return None


def Demarrer(executable, dossier, capture):
    """Launches the program and sends a key every few milliseconds from the moment its
    window exists; gives the program and the seconds from launch to the window and to the
    first sample of a key's clip."""
    depuis = capture.Taille()
    lancement = time.monotonic()
    programme = banc.Programme(executable, dossier)
    programme.Attendre_fenetre()
    fenetre = time.monotonic() - lancement

    def Entendu():
        programme.Touches("a")
        time.sleep(PAS_ESSAI_DEMARRAGE)
        return Premier_son(capture, depuis)

    rang = banc.Attendre(Entendu, banc.DELAI_DEMARRAGE, "a key heard")
    return programme, fenetre, capture.Instant(rang) - lancement


def Attendre_calme(capture, duree=0.3):
    """Waits until the keys sent so far have been spoken to their end."""
    depuis = capture.Taille()
    echantillons = int(duree * ecoute.TAUX)

    def Calme():
        taille = capture.Taille()
        return taille - depuis >= echantillons and all(
            o == ecoute.SILENCE for o in capture.Copie(taille - echantillons))

    banc.Attendre(Calme, DELAI_RETOUR, "silence", 0.05)


def Mesurer_repos(pid, frapper):
    debut = Temps_processeur(pid)
    fin_prevue = time.monotonic() + DUREE_REPOS
    if frapper is None:
        time.sleep(DUREE_REPOS)
    else:
        while time.monotonic() < fin_prevue:
            prochaine = time.monotonic() + PAS_FRAPPE_LENTE
            frapper()
            time.sleep(max(0.0, prochaine - time.monotonic()))
    return 100 * (Temps_processeur(pid) - debut) / DUREE_REPOS


def Effacer_texte(programme, capture):
    programme.Touches("Escape")
    programme.Touches("Escape")
    Attendre_calme(capture)


def Taper(texte, pas):
    """Sends one key every `pas` seconds through one xdotool process reading its commands,
    so that no process start falls between two keys; gives the seconds it took."""
    noms = {" ": "space"}
    commandes = "".join(f"key {noms.get(c, c)}\nsleep {pas}\n" for c in texte)
    debut = time.monotonic()
    subprocess.run(["xdotool", "-"], input=commandes, text=True, check=True)
    return time.monotonic() - debut


def Sauver_et_lire(programme, capture, dossier):
    chemin = os.path.join(dossier, "TEXTE.TXT")

    def Lire():
        with open(chemin, "rb") as fichier:
            return fichier.read()

    avant = Lire()
    programme.Touches("F2")
    banc.Attendre(lambda: Lire() != avant, DELAI_RETOUR, "TEXTE.TXT saved", 0.05)
    Attendre_calme(capture)
    return Lire().decode("cp1252")


def Descripteurs_revenus(pid, avant):
    try:
        banc.Attendre(lambda: Descripteurs(pid) <= avant, DELAI_RETOUR, "descriptors", 0.05)
    except banc.Echec:
        pass
    return Descripteurs(pid)


def main():
    executable, calibration, voix, donnees = (os.path.abspath(a) for a in sys.argv[1:5])
    racine = tempfile.mkdtemp(prefix="okavire-ressources.")
    dossier = os.path.join(racine, "travail")
    os.mkdir(dossier)
    Preparer_dossier(dossier, voix, donnees)
    calibrations = Calibration_ms(calibration)
    banc.Separer_mixer()
    capture = banc.Capture()
    programme = None
    try:
        programme, fenetre, premier_son = Demarrer(executable, dossier, capture)
        pid = programme.processus.pid
        Attendre_calme(capture)
        Effacer_texte(programme, capture)
        residente_avant = Resident_ko(pid)
        repos = Mesurer_repos(pid, None)
        repos_frappe = Mesurer_repos(pid, lambda: programme.Touches("a"))
        Attendre_calme(capture)

        memoire = Texte_a_taper(FRAPPES_MEMOIRE)
        Effacer_texte(programme, capture)
        duree_memoire = Taper(memoire, PAS_FRAPPE_MEMOIRE)
        Attendre_calme(capture)
        residente_apres = Resident_ko(pid)
        sauve_memoire = Sauver_et_lire(programme, capture, dossier)

        Effacer_texte(programme, capture)
        descripteurs_avant = Descripteurs(pid)
        soutenu = Texte_a_taper(FRAPPES_SOUTENUES)
        duree_soutenue = Taper(soutenu, PAS_FRAPPE_SOUTENUE)
        Attendre_calme(capture)
        boites = len(banc.Fenetres(banc.TITRE_BOITE))
        sauve = Sauver_et_lire(programme, capture, dossier)
        descripteurs_apres = Descripteurs_revenus(pid, descripteurs_avant)
    finally:
        if programme is not None:
            programme.Arreter()
        capture.Arreter()
        shutil.rmtree(racine)

    plus_court, calibration_ms, plus_long = calibrations
    demarrage_ms = 1000 * premier_son
    print("Idle cost (processor time of every thread, % of one core):")
    print(f"  no key for {DUREE_REPOS:.0f} s           {repos:6.2f} %   goal <= {BUT_REPOS} %"
          f"   {Verdict(repos <= BUT_REPOS)}")
    print(f"  a key every {1000 * PAS_FRAPPE_LENTE:.0f} ms for {DUREE_REPOS:.0f} s"
          f"  {repos_frappe:6.2f} %   (no goal)")
    print("Start-up (from launch):")
    print(f"  window found            {1000 * fenetre:7.1f} ms")
    print(f"  first key heard         {demarrage_ms:7.1f} ms   goal <= calibration + "
          f"{MARGE_DEMARRAGE_MS} ms = {calibration_ms + MARGE_DEMARRAGE_MS:.1f} ms   "
          f"{Verdict(demarrage_ms <= calibration_ms + MARGE_DEMARRAGE_MS)}")
    print(f"  wait calibration alone  {calibration_ms:7.1f} ms   (median of 5, "
          f"{plus_court:.1f} to {plus_long:.1f})")
    print("Resident memory:")
    limite = residente_avant + FRAPPES_MEMOIRE // 1024 + MARGE_MEMOIRE_KO
    print(f"  after start-up          {residente_avant:7d} kB")
    print(f"  after {FRAPPES_MEMOIRE} keys        {residente_apres:7d} kB   goal <= {limite} kB"
          f"   {Verdict(residente_apres <= limite)}")
    print(f"  keys typed in {duree_memoire:.1f} s   {Compte_rendu(sauve_memoire, memoire)}")
    print(f"Sustained typing: {FRAPPES_SOUTENUES} keys in {duree_soutenue:.1f} s:")
    print(f"  text saved by F2        {Compte_rendu(sauve, soutenu)}")
    print(f"  descriptors             {descripteurs_avant} before, {descripteurs_apres} after"
          f"   {Verdict(descripteurs_apres <= descripteurs_avant)}")
    print(f"  error boxes             {boites}   {Verdict(boites == 0)}")


if __name__ == "__main__":
    main()
