"""What was heard: test clips that can be told apart in a capture of the sound server's
monitor, and the decomposition of a capture into the clips and tones it holds.

Every test clip rises above the silent level 128 only (samples 129 to 170), so clips that
overlap add up without ever cancelling, and a sample of 128 means that nothing played there;
three clips at once (F12 speaks its key, a phrase and a digit together) stay below the
sink's ceiling of 255, which would clip their sum.
Each clip has its own length and its own pseudo-random samples: subtracting the wrong clip
drives some sample below 128, which rejects it. A tone swings both ways around 128, which
tells it apart from any clip.
"""

import os
import random
import subprocess

TAUX = 11025
SILENCE = 128
ECART_MAX = 42
# The most clips found started on one sample: F12 starts three at once (its clip, the first
# property's and its first digit's), and three of the test clips never reach full scale.
MEME_DEBUT_MAX = 3
LONGUEUR_BASE = 400
PAS_LONGUEUR = 3
# A tone goes below the silent level within half a period of any of its samples.
ECART_TONALITE = 12


def Liste_clips():
    """The clip names, in load order, as the editor itself lists them: printed one a line by
    the program that OKAVIRE_LISTE_CHARGEMENT names (okavire_liste_chargement, built beside
    the editor), so that the tests follow the program's own list."""
    programme = os.environ.get("OKAVIRE_LISTE_CHARGEMENT")
    if not programme:
        raise SystemExit("OKAVIRE_LISTE_CHARGEMENT is not set: it names okavire_liste_chargement "
                         "in the build folder, which prints the clip files the editor loads "
                         "(ctest and the benchmarks' scripts set it)")
    try:
        sortie = subprocess.run([programme], check=True, stdout=subprocess.PIPE, text=True).stdout
    except (OSError, subprocess.CalledProcessError) as erreur:
        raise SystemExit(f"the editor's load list could not be read from {programme}: {erreur}")
    noms = sortie.split()
    if not noms:
        raise SystemExit(f"{programme} printed no clip file")
    return noms


def Clip_de_test(nom, rang):
    """The clip of the rang-th file: its own length and samples, never 0, never 128."""
    generateur = random.Random(nom)
    longueur = LONGUEUR_BASE + PAS_LONGUEUR * rang
    return bytes(SILENCE + generateur.randint(1, ECART_MAX) for _ in range(longueur))


def Banque_de_test(noms):
    return {nom: Clip_de_test(nom, rang) for rang, nom in enumerate(noms)}


class Evenement:
    def __init__(self, nom, debut, longueur, frequence=None):
        self.nom = nom
        self.debut = debut
        self.longueur = longueur
        self.frequence = frequence

    def __repr__(self):
        duree = 1000 * self.longueur / TAUX
        if self.frequence is None:
            return f"{self.nom}@{self.debut}"
        return f"{self.nom}({self.frequence:.0f} Hz, {duree:.0f} ms)@{self.debut}"


def _Soustraire(reste, clip, debut):
    """Takes a clip out of the remainder at debut; False (and nothing changed) when the
    clip does not fit there."""
    fin = min(debut + len(clip), len(reste))
    for i in range(debut, fin):
        if reste[i] - (clip[i - debut] - SILENCE) < SILENCE:
            return False
    for i in range(debut, fin):
        reste[i] -= clip[i - debut] - SILENCE
    return True


def _Tonalite(reste, debut):
    """A stretch that swings below 128: a tone. Gives its length and frequency."""
    fin = debut
    calme = 0
    while fin < len(reste) and calme < 20:
        calme = calme + 1 if reste[fin] == SILENCE else 0
        fin += 1
    fin -= calme
    passages = sum(
        1 for i in range(debut + 1, fin) if (reste[i - 1] < SILENCE) != (reste[i] < SILENCE)
    )
    longueur = fin - debut
    return longueur, passages * TAUX / (2 * max(longueur, 1))


def Decomposer(capture, banque):
    """The clips and tones of a capture, in the order they start. Clips are found even when
    they overlap one another; a sound that is neither is reported as "?"."""
    reste = bytearray(capture)
    par_premier = sorted(banque.items(), key=lambda e: -len(e[1]))
    evenements = []
    i = 0
    while i < len(reste):
        if reste[i] == SILENCE:
            i += 1
            continue
        if SILENCE > min(reste[i : i + ECART_TONALITE]):
            longueur, frequence = _Tonalite(reste, i)
            evenements.append(Evenement("TONALITE", i, longueur, frequence))
            reste[i : i + longueur] = bytes([SILENCE]) * longueur
            continue
        trouve = None
        for nom, clip in par_premier:
            if reste[i] - clip[0] >= 0 and _Soustraire(reste, clip, i):
                if reste[i] == SILENCE or _Suite_expliquee(reste, i, par_premier):
                    trouve = nom
                    break
                _Ajouter(reste, clip, i)
        if trouve is None:
            evenements.append(Evenement("?", i, 1))
            reste[i] = SILENCE
        else:
            evenements.append(Evenement(trouve, i, len(banque[trouve])))
    return evenements


def _Ajouter(reste, clip, debut):
    for i in range(debut, min(debut + len(clip), len(reste))):
        reste[i] += clip[i - debut] - SILENCE


def _Suite_expliquee(reste, debut, par_premier, autres=MEME_DEBUT_MAX - 1):
    """Clips started on the same sample (a server may start several streams in one cycle):
    what is left there must be clips of their own, at most `autres` of them."""
    for _, clip in par_premier:
        if reste[debut] - clip[0] >= 0 and _Soustraire(reste, clip, debut):
            explique = reste[debut] == SILENCE or (
                autres > 1 and _Suite_expliquee(reste, debut, par_premier, autres - 1))
            _Ajouter(reste, clip, debut)
            if explique:
                return True
    return False


def Noms(evenements):
    return [e.nom for e in evenements]
