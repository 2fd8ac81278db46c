"""Scenarios that hear the real program: it runs in a working directory whose clips are the
test's own, keys are typed on X11 or Wayland (affichage.py), and each scenario checks what
was heard (the monitor's capture), what was shown (the giant label, the error boxes) and what
was written; after each, that the program printed nothing.

Usage: scenarios.py <okavire executable> <scenario>, under tests/outils/avec-xvfb, or under
tests/outils/avec-sway with QT_QPA_PLATFORM=wayland or xcb and OKAVIRE_CLAVIER_VIRTUEL naming
the virtual keyboard, and tests/outils/avec-pulse or avec-pipewire (the scenario
"sans_serveur" with OKAVIRE_SANS_SERVEUR_SON=1), or on GNOME's compositor under
tests/outils/avec-pipewire alsa tests/outils/avec-mutter with QT_QPA_PLATFORM=wayland; always
with OKAVIRE_LISTE_CHARGEMENT naming okavire_liste_chargement, whose list names the test clips."""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

import banc
import ecoute
import veille_x11
import vue

NOMS = ecoute.Liste_clips()
BANQUE = ecoute.Banque_de_test(NOMS)
TEXTE_ANCIEN = b"ancien"
DELAI_ECRAN_VEILLE = 600
DUREE_TONALITE_DEPART = 0.3
VOLUME_PLEIN = 65536
# The first step is 100 %; a card's own range and rounding may leave it a little short.
PART_VOLUME_PAS_UN = 0.99
# F12 pauses 500 ms between properties; a calibration slowed by the scheduler shortens it.
PAUSE_PROPRIETES_MIN = 0.35


def Preparer_dossier(dossier, sauf=None, texte=TEXTE_ANCIEN):
    for nom, clip in BANQUE.items():
        if nom != sauf:
            with open(os.path.join(dossier, nom), "wb") as fichier:
                fichier.write(clip)
    for nom, contenu in (("AIDE.TXT", b"aide"), ("FICHIER.FIC", b"TEXTE"),
                         ("TEXTE.TXT", texte)):
        with open(os.path.join(dossier, nom), "wb") as fichier:
            fichier.write(contenu)


def Etat_du_dossier(dossier):
    etat = {}
    for nom in sorted(os.listdir(dossier)):
        with open(os.path.join(dossier, nom), "rb") as fichier:
            etat[nom] = fichier.read()
    return etat


def Verifier(condition, message):
    if not condition:
        raise banc.Echec(message)


def Verifier_egal(obtenu, attendu, quoi):
    Verifier(obtenu == attendu, f"{quoi}: expected {attendu!r}, got {obtenu!r}")


def Verifier_ecran_veille(quoi, tenu=None):
    """On X11, the user's screen-saver timeout as it was (the program writes nothing) and,
    unless tenu is None, whether the screen is held awake (veille_x11). Natively on Wayland
    there is no X screen saver (that the program opened no X display is checked after every
    scenario)."""
    delai = banc.Delai_ecran_veille()
    if delai is None:
        return
    Verifier_egal(delai, DELAI_ECRAN_VEILLE, f"the screen saver's timeout {quoi}")
    if tenu is not None:
        Verifier_egal(veille_x11.Tenu_eveille(3 if tenu else 1), tenu,
                      f"the screen held awake {quoi}")


def Verifier_discretion(journal):
    """The program printed nothing, whatever the window system: no Qt warning about what
    Wayland does not give, no X error. Natively on Wayland it opened no X display."""
    with open(journal, "rb") as fichier:
        sortie = fichier.read().decode("utf-8", "replace")
    Verifier_egal(sortie, "", "the program's output")
    Verifier(not banc.Affichage().X_ouvert_a_tort(), "the program opened an X display on Wayland")


class Session:
    """One run of the program with its capture; each key waits until its sound is over, so
    that clips come one at a time and the capture can be read back clip by clip."""

    def __init__(self, executable, dossier):
        self.dossier = dossier
        self.volume_avant = banc.Separer_mixer()
        self.capture = (banc.Capture_graphe(banc.TAUX_CAPTURE_GRAPHE, banc.CAPTURE_GRAPHE_PASSIVE)
                        if banc.CAPTURE_GRAPHE else banc.Capture())
        try:
            self.programme = banc.Programme(executable, dossier)
        except BaseException:
            self.capture.Arreter()
            raise

    def Touche(self, *touches):
        depuis = self.capture.Taille()
        self.programme.Touches(*touches)
        try:
            self.capture.Attendre_silence(depuis)
        except banc.Echec as echec:
            # An error box open here took the key's place: the program reported a failure
            # (a sound opening refused or too slow) instead of speaking.
            boites = len(banc.Fenetres(banc.TITRE_BOITE))
            raise banc.Echec(f"after {' '.join(touches)}: {echec}; {boites} error box(es) "
                             "open") from None

    def Entendu(self):
        return ecoute.Decomposer(self.capture.Copie(), BANQUE)

    def Montre(self, candidats):
        chemin = os.path.join(self.dossier, "..", "ecran.png")
        self.programme.Capture_ecran(chemin)
        return vue.Caractere_montre(chemin, candidats)

    def Lire(self, nom):
        with open(os.path.join(self.dossier, nom), "rb") as fichier:
            return fichier.read()

    def Arreter(self):
        self.programme.Arreter()
        self.capture.Arreter()


def Verifier_entendu(session, attendus):
    """The clips heard, in order; clips started on the same sample may come in either
    order."""
    entendus = session.Entendu()
    noms = [e.nom for e in entendus]
    Verifier(sorted(noms) == sorted(attendus) and _Ordre_compatible(entendus, attendus),
             f"heard {_Resume(entendus)}, expected {attendus}")
    return entendus


def _Resume(entendus):
    """What was heard, each run of samples that no clip explains told once with its size."""
    resume = []
    for evenement in entendus:
        precedent = resume[-1] if resume else None
        if evenement.nom == "?" and precedent and precedent[0] == "?":
            resume[-1] = ("?", precedent[1], precedent[2] + 1)
        else:
            resume.append((evenement.nom, evenement.debut, 1))
    return ", ".join(f"?x{n}@{debut}" if nom == "?" else f"{nom}@{debut}"
                     for nom, debut, n in resume)


# PipeWire takes a new stream in at the start of one of its cycles: clips that one key
# starts together may come a cycle apart, in either order (at most the test graph's longest
# quantum, 512 frames); the keys' own clips are far more apart than that.
ECART_DEPARTS = 512 if os.environ.get("OKAVIRE_PILE_SON", "").startswith("pipewire") else 0


def _Ordre_compatible(entendus, attendus):
    for rang, (entendu, attendu) in enumerate(zip(entendus, attendus)):
        if entendu.nom != attendu:
            voisins = [e for e in entendus if abs(e.debut - entendu.debut) <= ECART_DEPARTS]
            if attendu not in [e.nom for e in voisins]:
                return False
    return True


def Frappe(session):
    """Letters, an accented letter, the correction and a dead key: each heard in order, the
    giant label shows what the announcer says, the text holds what was typed."""
    session.programme.Attendre_fenetre()
    candidats = ["a", "é", "ê", "~", " "]
    for touche, montre in (("a", "a"), ("eacute", "é"), ("BackSpace", "~")):
        session.Touche(touche)
        Verifier_egal(session.Montre(candidats), montre, f"giant label after {touche}")
    session.Touche("dead_circumflex", "e")
    Verifier_egal(session.Montre(candidats), "ê", "giant label after the dead key")
    session.Touche("F2")
    Verifier_egal(session.Lire("TEXTE.TXT"), "aê".encode("cp1252"), "saved text")
    Verifier_entendu(session, ["A.PHO", "E_AIGU.PHO", "CORRECTION.PHO", "E_CHAPEAU.PHO",
                               "F2.PHO"])


def Lecture(session):
    """Reading mode: Left reads the character under the caret, and a change of case is
    announced after it."""
    session.programme.Attendre_fenetre()
    for touche in ("a", "shift+b", "F8", "Left"):
        session.Touche(touche)
    Verifier_egal(session.Montre(["a", "b", "B", " "]), "B", "giant label after reading")
    session.Touche("Left")
    Verifier_egal(session.Montre(["a", "b", "B", " "]), "a", "giant label after reading")
    Verifier_entendu(session, ["A.PHO", "SHIFT.PHO", "B.PHO", "F8.PHO", "B.PHO",
                               "MAJUSCULES.PHO", "A.PHO", "MINUSCULES.PHO"])


def Verifier_pauses_proprietes(evenements):
    """Each of F12's properties starts half a second after the one before, and at least
    PAUSE_PROPRIETES_MIN s on a machine whose calibration was slowed."""
    debuts = {e.nom: e.debut for e in evenements}
    proprietes = ["NB_DE_CARACTERES.PHO", "NUMERO_DE_LIGNE.PHO", "POSITION_DANS_LIGNE.PHO"]
    for avant, apres in zip(proprietes, proprietes[1:]):
        pause = (debuts[apres] - debuts[avant]) / ecoute.TAUX
        if pause < PAUSE_PROPRIETES_MIN:
            raise banc.Echec(f"{apres} {pause:.3f} s after {avant}: {evenements}")


def Dire_proprietes(session):
    """F12 speaks the text's three properties with half-second pauses between them, longer
    on a busy machine: the next key waits until the last property has been heard."""
    depuis = session.capture.Taille()
    session.programme.Touches("F12")
    banc.Attendre(lambda: "POSITION_DANS_LIGNE.PHO" in ecoute.Noms(
        ecoute.Decomposer(session.capture.Copie(depuis), BANQUE)), banc.DELAI_SON,
        "F12's last property", 0.1)
    session.capture.Attendre_silence(depuis)
    Verifier_pauses_proprietes(ecoute.Decomposer(session.capture.Copie(depuis), BANQUE))


def Touches(session):
    """A key of each kind of the French keyboard, heard, shown and typed: letters, a capital
    and a digit with Shift, dead keys, signs with AltGr (the editor has no clip for € and #:
    they are neither heard nor typed), the volume key above Tab, the function keys, and
    Escape three times to leave."""
    programme = session.programme
    programme.Attendre_fenetre()
    # The screenshot's reading tells ê and ë from e, not from each other: the text and the
    # clips heard tell them apart.
    candidats = ["a", "z", "B", "1", "e", "@", "[", " "]
    for touches, montre in ((["a"], "a"), (["z"], "z"), (["shift+b"], "B"), (["1"], "1"),
                            (["dead_circumflex", "e"], "ê"), (["dead_diaeresis", "e"], "ë"),
                            (["at"], "@"), (["bracketleft"], "[")):
        session.Touche(*touches)
        Verifier_egal(session.Montre(candidats + [montre]), montre,
                      f"giant label after {touches}")
    programme.Touches("EuroSign", "numbersign")
    session.Touche("F2")
    Verifier_egal(session.Lire("TEXTE.TXT"), "azB1êë@[".encode("cp1252"), "saved text")
    session.Touche("twosuperior")
    banc.Attendre(lambda: banc.Volume_mixer() < PART_VOLUME_PAS_UN * VOLUME_PLEIN,
                  banc.DELAI_SON, "the volume key to lower the mixer", 0.05)
    os.mkdir(os.path.join(session.dossier, "A:"))
    for touche in ("F3", "F4", "F5", "F1"):
        session.Touche(touche)
    Dire_proprietes(session)
    for touche in ("F6", "F9", "F7", "F8", "F10"):
        session.Touche(touche)
    Verifier_egal((session.Lire("A:/TEXTE.TXT"), session.Lire("FICHIER.FIC")),
                  (TEXTE_ANCIEN, b"aide" + TEXTE_ANCIEN + b"TEXTE"), "F5 and F10's files")
    for _ in range(3):
        session.Touche("Escape")
    Verifier_egal(programme.Attendre_fin(), 0, "exit code")
    Verifier_entendu(session, [
        "A.PHO", "Z.PHO", "SHIFT.PHO", "B.PHO", "SHIFT.PHO", "1.PHO", "E_CHAPEAU.PHO",
        "SHIFT.PHO", "E_TREMA.PHO", "@.PHO", "CRO_OUVERT.PHO", "F2.PHO", "SON.PHO", "F3.PHO",
        "F4.PHO", "F5.PHO", "F1.PHO", "F12.PHO", "NB_DE_CARACTERES.PHO", "4.PHO",
        "NUMERO_DE_LIGNE.PHO", "1.PHO", "POSITION_DANS_LIGNE.PHO", "1.PHO", "F6.PHO", "F9.PHO",
        "F7.PHO", "F8.PHO", "F10.PHO", "ECHAP.PHO", "EFFACEMENT_DU_TEXTE.PHO", "ABANDON.PHO"])


def Verrous(session):
    """Caps Lock and Alt, as they come from the X server (on X11): Caps Lock is spoken once,
    then silent until Shift is spoken; Alt is spoken and switches the speaking of Shift off,
    a second Alt on again. The lock is left off at the end, and a letter typed then is
    lower-case."""
    programme = session.programme
    programme.Attendre_fenetre()
    # Each key with whether it is spoken: a silent key is only sent, the next spoken key
    # coming after it in the window's queue.
    for touche, dite in (("Caps_Lock", True), ("Caps_Lock", False), ("shift", True),
                         ("Caps_Lock", True), ("Caps_Lock", False), ("alt", True),
                         ("shift", False), ("alt", True), ("shift", True), ("a", True)):
        if dite:
            session.Touche(touche)
        else:
            programme.Touches(touche)
    Verifier_egal(session.Montre(["a", "A"]), "a", "giant label after the lock is off")
    for _ in range(3):
        session.Touche("Escape")
    Verifier_egal(programme.Attendre_fin(), 0, "exit code")
    Verifier_entendu(session, [
        "MAJUSCULES.PHO", "SHIFT.PHO", "MAJUSCULES.PHO", "ALT.PHO", "ALT.PHO", "SHIFT.PHO",
        "A.PHO", "ECHAP.PHO", "EFFACEMENT_DU_TEXTE.PHO", "ABANDON.PHO"])


def Wtype(session):
    """On Wayland, keys sent with wtype are heard and typed once a keyboard is on the seat
    (the tests' virtual keyboard here, a real one on a desktop). wtype's own keyboard lives
    only while it types: on a seat with no other keyboard, the seat announces it to the
    program, which asks for it, and the keys sent before that are lost to the program. wtype
    types with a keymap of its own, one key per character: a capital comes without Shift."""
    def Taper(*arguments):
        depuis = session.capture.Taille()
        subprocess.run(["wtype", *arguments], check=True)
        session.capture.Attendre_silence(depuis)

    session.programme.Attendre_fenetre()
    candidats = ["a", "é", "e", "~", "B", " "]
    for arguments, montre in ((["a"], "a"), (["é"], "é"), (["-k", "BackSpace"], "~"),
                              (["B"], "B")):
        Taper(*arguments)
        Verifier_egal(session.Montre(candidats), montre, f"giant label after wtype {arguments}")
    Taper("-k", "F2")
    Verifier_egal(session.Lire("TEXTE.TXT"), b"aB", "saved text")
    Verifier_entendu(session, ["A.PHO", "E_AIGU.PHO", "CORRECTION.PHO", "B.PHO", "F2.PHO"])


def Fichiers(session):
    """F2 keeps two generations, F3 reads the text back, Escape twice empties the text, and
    the third Escape leaves with exit code 0, the screen saver and the mixer given back.
    Without a desktop service on the bus the screen saver is the X server's: held off while
    the editor runs (the mixer's first step comes just before in the start-up), free after,
    its timeout never written."""
    session.programme.Attendre_fenetre()
    banc.Attendre(lambda: banc.Volume_mixer() >= PART_VOLUME_PAS_UN * VOLUME_PLEIN,
                  banc.DELAI_DEMARRAGE, "the mixer at the first step's level", 0.05)
    Verifier_ecran_veille("while the editor runs", tenu=True)
    for touches in (["a"], ["b"], ["F2"]):
        session.Touche(*touches)
    Verifier_egal((session.Lire("TEXTE.TXT"), session.Lire("TEXTE.PAS")),
                  (b"ab", TEXTE_ANCIEN), "first save")
    # A load replaces the whole text and leaves the caret at its start, as the text area
    # does whenever its whole text is set: the next letter comes first.
    for touches in (["Escape"], ["Escape"], ["F3"], ["c"], ["F2"]):
        session.Touche(*touches)
    Verifier_egal((session.Lire("TEXTE.TXT"), session.Lire("TEXTE.PAS")),
                  (b"cab", b"ab"), "save after reading back")
    for touches in (["Escape"], ["Escape"], ["F2"]):
        session.Touche(*touches)
    Verifier_egal((session.Lire("TEXTE.TXT"), session.Lire("TEXTE.PAS")),
                  (b"", b"cab"), "save after erasing")
    for _ in range(3):
        session.Touche("Escape")
    Verifier_egal(session.programme.Attendre_fin(), 0, "exit code")
    Verifier_ecran_veille("after leaving", tenu=False)
    Verifier_egal(banc.Volume_mixer(), session.volume_avant, "mixer level after leaving")
    Verifier_entendu(session, [
        "A.PHO", "B.PHO", "F2.PHO", "ECHAP.PHO", "EFFACEMENT_DU_TEXTE.PHO", "F3.PHO", "C.PHO",
        "F2.PHO", "ECHAP.PHO", "EFFACEMENT_DU_TEXTE.PHO", "F2.PHO", "ECHAP.PHO",
        "EFFACEMENT_DU_TEXTE.PHO", "ABANDON.PHO"])


TEXTE_LINUX = "Oui\nété\n".encode()


def Texte_linux(session):
    """A text as gedit writes it, UTF-8 with LF alone and a final newline: in reading mode
    Down goes to its second line, then to the empty line after the last newline; F12 there
    counts its own characters (one per LF) and says line 3; Enter adds an LF, and F2 writes
    it back with LF alone."""
    session.programme.Attendre_fenetre()
    for touche in ("F3", "F8", "Down"):
        session.Touche(touche)
    Verifier_egal(session.Montre(["O", "é", "t", " "]), "é", "giant label on the second line")
    session.programme.Touches("Down")
    Dire_proprietes(session)
    for touche in ("Return", "a", "F2"):
        session.Touche(touche)
    Verifier_egal((session.Lire("TEXTE.TXT"), session.Lire("TEXTE.PAS")),
                  (TEXTE_LINUX + b"\na", TEXTE_LINUX), "the text saved with LF alone")
    Verifier_entendu(session, [
        "F3.PHO", "F8.PHO", "E_AIGU.PHO", "F12.PHO", "NB_DE_CARACTERES.PHO", "8.PHO",
        "NUMERO_DE_LIGNE.PHO", "3.PHO", "POSITION_DANS_LIGNE.PHO", "1.PHO", "LIGNE.PHO",
        "A.PHO", "F2.PHO"])


TEXTE_TYPOGRAPHIE = "ç\u202f?’😀é".encode()


def Typographie(session):
    """Today's French typography in a UTF-8 text: read letter by letter, a character of code
    page 1252 is heard as in any text; the narrow no-break space, the typographic apostrophe
    and the emoji are silent, the apostrophe shown as itself, and the emoji is one step for
    the caret. Backspace and Delete take one character each; F2 writes the text in UTF-8."""
    programme = session.programme
    programme.Attendre_fenetre()
    candidats = ["ç", "?", "’", "'", "é", " "]

    def Montre(attendu, quoi):
        banc.Attendre(lambda: session.Montre(candidats) == attendu, banc.DELAI_SON,
                      f"the giant label to show {attendu!r} {quoi}", 0.05)

    for touche in ("F3", "F8"):
        session.Touche(touche)
    programme.Touches("Right")
    Montre(" ", "on the narrow no-break space")
    session.Touche("Right")
    Montre("?", "on the question mark")
    programme.Touches("Right")
    Montre("’", "on the apostrophe")
    programme.Touches("Right")
    session.Touche("Right")
    Montre("é", "past the emoji")
    programme.Touches("Left")
    for touche in ("BackSpace", "F7", "Delete", "exclam", "F2"):
        session.Touche(touche)
    Verifier_egal((session.Lire("TEXTE.TXT"), session.Lire("TEXTE.PAS")),
                  ("ç\u202f?!é".encode(), TEXTE_TYPOGRAPHIE), "the edited text saved in UTF-8")
    Verifier_entendu(session, ["F3.PHO", "F8.PHO", "INTERROGATION.PHO", "E_AIGU.PHO",
                               "CORRECTION.PHO", "F7.PHO", "SUPPRESSION.PHO", "!.PHO",
                               "F2.PHO"])


def Clip_manquant(session):
    """A clip file missing: a one-second tone, then an error box; once the box is closed by
    Enter the editor runs and has the keyboard."""
    session.programme.Attendre_boite()
    Verifier_entendu(session, ["TONALITE"])
    session.programme.Fermer_boite()
    session.programme.fenetre = banc.Fenetres(banc.TITRE_FENETRE)[0]
    banc.Attendre(lambda: banc.Fenetre_active() == session.programme.fenetre,
                  banc.DELAI_SON, "the editor to take the focus back")
    for touche in ("b", "Escape", "Escape", "Escape"):
        session.Touche(touche)
    Verifier_egal(session.programme.Attendre_fin(), 0, "exit code")
    entendus = Verifier_entendu(session, ["TONALITE", "B.PHO", "ECHAP.PHO",
                                          "EFFACEMENT_DU_TEXTE.PHO", "ABANDON.PHO"])
    tonalite = entendus[0]
    duree = tonalite.longueur / ecoute.TAUX
    Verifier(abs(tonalite.frequence - 1000) < 50 and abs(duree - 1.0) < 0.05,
             f"a 1000 Hz tone of one second: {tonalite}")


def Serveur_relance(session):
    """The sound server restarts between two keys: the first key after is heard (the spares
    opened on the old server open afresh). Then it stops while the editor runs: each key
    whose clip cannot start shows its box, closed with Enter, and still reaches the text;
    once the server is started again the next keys are heard, without restarting the
    editor."""
    programme = session.programme
    programme.Attendre_fenetre()
    session.Touche("a")
    session.capture.Arreter()
    Arreter_serveur([int(pid) for pid in os.environ["OKAVIRE_SON_PIDS"].split()])
    Demarrer_serveur(session)
    session.Touche("e")
    Verifier_entendu(session, ["E.PHO"])
    session.capture.Arreter()
    Arreter_serveur([int(pid) for pid in os.environ["OKAVIRE_SON_PIDS"].split()])
    for touche in ("b", "c"):
        programme.Touches(touche)
        boite = programme.Attendre_boite()
        Verifier(boite in banc.Fenetres("^Erreur$"), "an error box")
        programme.Fermer_boite()
        Rendre_focus(programme)
    Verifier(programme.processus.poll() is None, "the editor still runs without a server")

    Demarrer_serveur(session)
    for touche in ("d", "F2"):
        session.Touche(touche)
    Verifier_egal(session.Lire("TEXTE.TXT"), b"aebcd", "text saved after the server is back")
    Verifier_egal(banc.Fenetres(banc.TITRE_BOITE), [], "error boxes once the server is back")
    Verifier_entendu(session, ["D.PHO", "F2.PHO"])


def Demarrer_serveur(session):
    """The stack's server started again, and a capture of its new sink."""
    os.environ["OKAVIRE_SON_PIDS"] = subprocess.run(
        [os.environ["OKAVIRE_SON_DEMARRER"]], check=True, capture_output=True,
        text=True).stdout.strip()
    banc.Separer_mixer()
    session.capture = banc.Capture()


def Arreter_serveur(pids):
    for pid in pids:
        os.kill(pid, signal.SIGTERM)

    def Parti():
        for pid in pids:
            try:
                os.kill(pid, 0)
                return False
            except ProcessLookupError:
                pass
        return True

    banc.Attendre(Parti, banc.DELAI_DEMARRAGE, "the sound server to stop", 0.05)


def Rendre_focus(programme):
    """A closed box gives the keyboard back to the editor's window."""
    banc.Attendre(lambda: banc.Fenetre_active() == programme.fenetre,
                  banc.DELAI_SON, "the editor to take the focus back")


# How far the giant glyph's and the text's heights may be from the layout's, scaled: 5 %, and
# a pixel of rounding for the text area's small letters.
ECART_TAILLE = 0.05
AIDES = vue.Aides()
# The giant glyph drawn at the screen's own pixels greys about three times as much when made
# twice as coarse; scaled up from a drawing twice as coarse, it greys by about a tenth.
GRIS_GROSSI_MIN = 2
# The help lines are drawn in one font: each line's ink is as wide as the same text drawn in
# that font, to this share; a word missing at a line's end takes more.
ECART_LARGEUR_AIDE = 0.01
# The labels' font is the largest at which every label fits: at least this share of the
# window's font, scaled.
PART_POLICE_ETIQUETTES = 0.85


def Verifier_taille(mesure, attendue, quoi, pixels_de_plus=0):
    Verifier(abs(mesure - attendue) <= ECART_TAILLE * attendue + pixels_de_plus,
             f"{quoi}: {mesure} pixels high, expected {attendue:.1f}")


def Verifier_etiquettes(capture, echelle, quoi):
    """Every label shows its whole text: no ink on its box's last column, and each help
    line as wide as its text drawn at one size, the same for all, near the window's font
    scaled. Gives the labels' height and the size their font was found drawn at."""
    rapports = []
    for rang, place_disposition in enumerate(vue.ETIQUETTES):
        place = echelle.Placer(place_disposition)
        boite = vue.Boite_encre(capture, place)
        Verifier(boite is not None, f"no text in the label at {place} {quoi}")
        Verifier(boite[0] + boite[2] < place[0] + place[2],
                 f"the label at {place} cut at its right edge {quoi}")
        if rang >= len(vue.ETIQUETTES) - len(AIDES):
            legende, italique = AIDES[rang - (len(vue.ETIQUETTES) - len(AIDES))]
            modele = vue.Boite_modele(legende.strip(), vue.Police_aide(italique),
                                      vue.TAILLE_MODELE)
            rapports.append((boite[2] / modele[0], legende))
    median = sorted(rapport for rapport, _ in rapports)[len(rapports) // 2]
    for rapport, legende in rapports:
        Verifier(abs(rapport / median - 1) <= ECART_LARGEUR_AIDE,
                 f"{legende!r} shown {rapport / median:.3f} times as wide as the others' "
                 f"font draws it {quoi}")
    taille = median * vue.TAILLE_MODELE
    taille_fenetre = vue.TAILLE_POLICE_TEXTE * echelle.facteur
    Verifier(PART_POLICE_ETIQUETTES * taille_fenetre <= taille <= taille_fenetre,
             f"the labels' font drawn {taille:.1f} pixels high, the window's {taille_fenetre:.1f}"
             f" {quoi}")
    return place[3], taille


def Verifier_ecran(session, quoi):
    """The window covers the screen, its layout scaled to it: the giant glyph, the labels and
    the text area's text at their scaled sizes, in the screen's own pixels. Says what was
    measured."""
    programme = session.programme
    fenetre = os.path.join(session.dossier, "..", "fenetre.png")
    ecran = os.path.join(session.dossier, "..", "ecran-entier.png")

    avant = [None]

    def Couvre():
        """The window's place is the screen's, and it is drawn: two screenshots in a row
        show the same."""
        if not banc.Affichage().Couvre_ecran(programme.fenetre):
            return False
        programme.Capture_ecran(fenetre)
        banc.Affichage().Capture_tout_ecran(programme.fenetre, ecran)
        image, avant[0] = avant[0], vue.Pixels(fenetre)
        return image == avant[0] and vue.Taille(fenetre) == vue.Taille(ecran)

    banc.Attendre(Couvre, banc.DELAI_SON, f"the window to cover the screen {quoi}", 0.2)
    largeur, hauteur = vue.Taille(ecran)
    fond = vue.Couleur(fenetre, 0, 0)
    Verifier(len(set(fond)) == 1 and fond[0] > 150,
             f"the window's background {fond} is not its light grey {quoi}")
    for x, y in ((0, 0), (largeur - 1, 0), (0, hauteur - 1), (largeur - 1, hauteur - 1)):
        Verifier_egal(vue.Couleur(ecran, x, y), fond, f"the screen's corner {x},{y} {quoi}")
    # The expected sizes are in the capture's pixels, the screen's own: the factor then
    # holds the screen's device pixel ratio too.
    echelle = vue.Echelle(largeur, hauteur)
    facteur = echelle.facteur
    place_gros = echelle.Placer(vue.GROS_CARACTERE)
    gros = vue.Boite_encre(fenetre, place_gros)
    Verifier(gros is not None, f"no giant glyph {quoi}")
    gros_attendu = vue.Boite_modele("n", vue.POLICE, vue.TAILLE_POLICE * facteur)[1]
    Verifier_taille(gros[3], gros_attendu, f"the giant glyph {quoi}")
    gris = vue.Part_grise(fenetre, place_gros)
    gris_grossi = vue.Part_grise(fenetre, place_gros, grossie=True)
    Verifier(gris_grossi >= GRIS_GROSSI_MIN * gris,
             f"the giant glyph not drawn at the screen's pixels {quoi}: {gris:.4f} of its ink "
             f"grey, {gris_grossi:.4f} made twice as coarse")
    # The first two letters of the text area, before the third and the caret.
    zone = echelle.Placer((vue.ZONE_TEXTE[0], vue.ZONE_TEXTE[1], 11, 13))
    texte = vue.Boite_encre(fenetre, zone)
    Verifier(texte is not None, f"no text in the text area {quoi}")
    texte_attendu = vue.Boite_modele("h", vue.POLICE_TEXTE,
                                     vue.TAILLE_POLICE_TEXTE * facteur)[1]
    Verifier_taille(texte[3], texte_attendu, f"the text area's letters {quoi}", 1)
    hauteur_etiquette, taille_etiquettes = Verifier_etiquettes(fenetre, echelle, quoi)
    print(f"{quoi}: screen {largeur}x{hauteur}, factor {facteur:.3f}; giant glyph 'n' "
          f"{gros[3]} px of ink (expected {gros_attendu}), grey edge {gris:.4f} "
          f"({gris_grossi:.4f} made coarser); label boxes {hauteur_etiquette} px high, "
          f"their font {taille_etiquettes:.1f} px; text area 'h' {texte[3]} px "
          f"(expected {texte_attendu})")


def Ecran(session):
    """The window fills the screen, at its size and after a change of the screen's size or
    scale, or a move to another screen, where the window system can make one; the keys typed show in the giant glyph and
    the text area. The text area covers the giant label's top: the glyph measured is a
    letter without ascender, the text's letters are tall ones."""
    session.programme.Attendre_fenetre()
    for touche in ("h", "h", "n"):
        session.Touche(touche)
    Verifier_ecran(session, "at start")
    changement = banc.Affichage().Changer_ecran(session.programme.fenetre)
    if changement is not None:
        Verifier_ecran(session, f"after the {changement}")
    Verifier_entendu(session, ["H.PHO", "H.PHO", "N.PHO"])


def Sans_serveur(executable, dossier):
    """No sound server: after its tone (silent here, but it lasts) the refusal's box; once
    it is closed the program ends, having written nothing and left the screen saver alone."""
    avant = Etat_du_dossier(dossier)
    debut = time.monotonic()
    programme = banc.Programme(executable, dossier)
    try:
        programme.Attendre_boite()
        Verifier(time.monotonic() - debut >= DUREE_TONALITE_DEPART,
                 "the box comes after the tone")
        Verifier_ecran_veille("while the box is open", tenu=False)
        programme.Fermer_boite()
        Verifier_egal(programme.Attendre_fin(), 0, "exit code")
        Verifier_egal(Etat_du_dossier(dossier), avant, "the working directory")
        Verifier_ecran_veille("after the program ended")
    finally:
        programme.Arreter()


SCENARIOS = {
    "frappe": (Frappe, None),
    "lecture": (Lecture, None),
    "touches": (Touches, None),
    "verrous": (Verrous, None),
    "wtype": (Wtype, None),
    "fichiers": (Fichiers, None),
    "texte_linux": (Texte_linux, None, TEXTE_LINUX),
    "typographie": (Typographie, None, TEXTE_TYPOGRAPHIE),
    "clip_manquant": (Clip_manquant, "Q.PHO"),
    "serveur_relance": (Serveur_relance, None),
    "ecran": (Ecran, None),
}


def main():
    executable, scenario = os.path.abspath(sys.argv[1]), sys.argv[2]
    racine = tempfile.mkdtemp(prefix="okavire-programme.")
    dossier = os.path.join(racine, "travail")
    os.mkdir(dossier)
    try:
        if scenario == "sans_serveur":
            Preparer_dossier(dossier)
            Sans_serveur(executable, dossier)
        else:
            fonction, sauf, *texte = SCENARIOS[scenario]
            Preparer_dossier(dossier, sauf, *texte)
            session = Session(executable, dossier)
            try:
                fonction(session)
            finally:
                session.Arreter()
        Verifier_discretion(os.path.join(racine, "sortie-programme.txt"))
    except banc.Echec as echec:
        banc.Rapporter_echec(racine, scenario, echec)
        return 1
    finally:
        shutil.rmtree(racine)
    print(f"{scenario}: passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
