"""The demonstration: the real program with its real voice, a short French sentence typed
with accents, read back with F12 and saved with F2. Leaves in the output folder what was
heard (ecoute.wav, the monitor's capture), what was seen (fenetre.png) and, in dossier/, the
files the program wrote.

Usage: demonstration.py <okavire executable> <output folder holding dossier/>, under
tests/outils/avec-xvfb and tests/outils/avec-pulse (scripts/demo does all of it)."""

import os
import sys
import wave

import banc
import ecoute

PHRASE = "Le thé est prêt à côté."
# Keys that the French layout gives through a dead key or a key of their own.
TOUCHES_SPECIALES = {
    "é": ["eacute"], "è": ["egrave"], "à": ["agrave"], "ç": ["ccedilla"], "ù": ["ugrave"],
    "ê": ["dead_circumflex", "e"], "ô": ["dead_circumflex", "o"],
    "â": ["dead_circumflex", "a"], "î": ["dead_circumflex", "i"],
    "û": ["dead_circumflex", "u"], " ": ["space"],
}
SILENCE_ENTRE_PHRASES = 1.0


def Taper(programme, capture, caractere):
    depuis = capture.Taille()
    if caractere in TOUCHES_SPECIALES:
        programme.Touches(*TOUCHES_SPECIALES[caractere])
    else:
        banc.Xdotool("type", caractere)
    capture.Attendre_silence(depuis)


def Fermer_boite_eventuelle(programme, capture):
    """The first save finds no earlier TEXTE.TXT to keep: after its tone an error box says
    so, and F2 is spoken once it is closed."""
    if not banc.Fenetres(banc.TITRE_BOITE):
        return
    print("closing the error box of the first save (no earlier TEXTE.TXT to keep)")
    depuis = capture.Taille()
    programme.Fermer_boite()
    capture.Attendre_silence(depuis)
    programme.Focus()


def Enregistrer_wav(chemin, octets):
    with wave.open(chemin, "wb") as fichier:
        fichier.setnchannels(1)
        fichier.setsampwidth(1)
        fichier.setframerate(ecoute.TAUX)
        fichier.writeframes(octets)


def main():
    executable, sortie = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    dossier = os.path.join(sortie, "dossier")
    capture = banc.Capture()
    programme = banc.Programme(executable, dossier)
    try:
        programme.Attendre_fenetre()
        print(f"typing: {PHRASE}")
        for caractere in PHRASE:
            Taper(programme, capture, caractere)
        for touche in ("F12", "F2"):
            print(f"pressing {touche}")
            depuis = capture.Taille()
            programme.Touches(touche)
            capture.Attendre_silence(depuis, SILENCE_ENTRE_PHRASES)
        Fermer_boite_eventuelle(programme, capture)
        programme.Capture_ecran(os.path.join(sortie, "fenetre.png"))
        for _ in range(3):
            depuis = capture.Taille()
            programme.Touches("Escape")
            capture.Attendre_silence(depuis)
        print(f"the program ended with exit code {programme.Attendre_fin()}")
    finally:
        programme.Arreter()
        capture.Arreter()
    Enregistrer_wav(os.path.join(sortie, "ecoute.wav"), capture.Copie())
    with open(os.path.join(dossier, "TEXTE.TXT"), "rb") as fichier:
        print(f"TEXTE.TXT holds: {fichier.read().decode('cp1252')}")


if __name__ == "__main__":
    main()
