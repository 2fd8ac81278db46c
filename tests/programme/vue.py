"""What was shown: the character in the giant label, read from a screenshot of the window by
comparing its ink with the same character drawn in the label's font."""

import subprocess

# The giant label's place in the window's client area, as far as the window shows it.
GAUCHE, HAUT, LARGEUR, HAUTEUR = 344, 104, 281, 330
POLICE = "/usr/share/fonts/truetype/liberation/LiberationMono-Regular.ttf"
TAILLE_POLICE = 320
SEUIL_ENCRE = 128
CASES = 6


def _Gris(arguments):
    brut = subprocess.run(["/usr/bin/convert", *arguments, "-colorspace", "gray", "-depth",
                           "8", "gray:-"], check=True, capture_output=True).stdout
    return brut


def _Encre(gris, largeur):
    """The dark pixels' bounding box, and the share of ink in each cell of a grid laid over
    it: enough to tell apart the few characters a test expects (é from ê included)."""
    points = [(i % largeur, i // largeur) for i, v in enumerate(gris) if v < SEUIL_ENCRE]
    if not points:
        return (0, 0) + (0.0,) * (CASES * CASES)
    x0, x1 = min(x for x, _ in points), max(x for x, _ in points)
    y0, y1 = min(y for _, y in points), max(y for _, y in points)
    largeur_boite, hauteur_boite = x1 - x0 + 1, y1 - y0 + 1
    grille = [0] * (CASES * CASES)
    for x, y in points:
        case = (y - y0) * CASES // hauteur_boite * CASES + (x - x0) * CASES // largeur_boite
        grille[case] += 1
    aire_case = largeur_boite * hauteur_boite / (CASES * CASES)
    return (largeur_boite, hauteur_boite) + tuple(n / aire_case for n in grille)


def Encre_du_label(capture_png):
    geometrie = f"{LARGEUR}x{HAUTEUR}+{GAUCHE}+{HAUT}"
    return _Encre(_Gris([capture_png, "-crop", geometrie, "+repage"]), LARGEUR)


def Encre_du_modele(caractere):
    if caractere == " ":
        return _Encre(b"", LARGEUR)
    gris = _Gris(["-size", f"{LARGEUR}x{LARGEUR * 2}", "xc:white", "-font", POLICE,
                  "-pointsize", str(TAILLE_POLICE), "-fill", "black", "-gravity", "center",
                  "-annotate", "0", caractere])
    return _Encre(gris, LARGEUR)


def _Distance(a, b):
    taille = sum(abs(x - y) / max(x, y, 1) for x, y in zip(a[:2], b[:2]))
    return taille + sum(abs(x - y) for x, y in zip(a[2:], b[2:]))


def Caractere_montre(capture_png, candidats):
    """The candidate whose drawing is nearest to what the giant label shows."""
    encre = Encre_du_label(capture_png)
    return min(candidats, key=lambda c: _Distance(encre, Encre_du_modele(c)))
