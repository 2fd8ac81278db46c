"""What was shown, read from a screenshot of the window: the character in the giant label,
compared with the same character drawn in the label's font, and the places, ink and colours
of the window's parts. The window draws its layout (636 x 434 pixels) scaled by the largest
factor that fits it, centred: the places below are the layout's, scaled as the window
scales them."""

import os
import re
import subprocess

LARGEUR_DISPOSITION, HAUTEUR_DISPOSITION = 636, 434
# The giant label's place in the layout, as far as the window shows it.
GROS_CARACTERE = (344, 104, 281, 330)
# The identity labels, then the help labels, one under the other at the left.
ETIQUETTES = [(8, 16 * rang, 329, 13) for rang in range(27)]
# The text area, and the size of its font in the layout's pixels (8 points at 96 dpi).
ZONE_TEXTE = (344, 0, 281, 153)
TAILLE_POLICE_TEXTE = 8 * 96 / 72
POLICE = "/usr/share/fonts/truetype/liberation/LiberationMono-Regular.ttf"
POLICE_TEXTE = "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf"
POLICE_ITALIQUE = "/usr/share/fonts/truetype/liberation/LiberationSans-Italic.ttf"
# The size, in pixels, at which texts are drawn to compare with the window's.
TAILLE_MODELE = 100
TAILLE_POLICE = 320
SEUIL_ENCRE = 128
CASES = 6


class Echelle:
    """The layout's places in a capture of the window of that size, in its pixels."""

    def __init__(self, largeur, hauteur):
        self.facteur = min(largeur / LARGEUR_DISPOSITION, hauteur / HAUTEUR_DISPOSITION)
        self.gauche = (largeur - round(LARGEUR_DISPOSITION * self.facteur)) // 2
        self.haut = (hauteur - round(HAUTEUR_DISPOSITION * self.facteur)) // 2

    def Placer(self, place):
        x, y, largeur, hauteur = place
        gauche, haut = round(x * self.facteur), round(y * self.facteur)
        return (self.gauche + gauche, self.haut + haut,
                round((x + largeur) * self.facteur) - gauche,
                round((y + hauteur) * self.facteur) - haut)


def Police_aide(italique):
    return POLICE_ITALIQUE if italique else POLICE_TEXTE


def Aides():
    """The help labels' captions, as the program holds them, each with whether it is in
    italics."""
    source = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "src", "qt",
                          "disposition.h")
    with open(source, encoding="utf-8") as fichier:
        texte = fichier.read()
    return [(re.sub(r"\\(.)", r"\1", legende), italique == "true") for legende, italique in
            re.findall(r'^\s*\{"((?:[^"\\]|\\.)*)", (true|false)\},', texte, re.M)]


def Taille(png):
    return tuple(int(v) for v in subprocess.run(
        ["identify", "-format", "%w %h", png], check=True, capture_output=True,
        text=True).stdout.split())


def Echelle_de(png):
    return Echelle(*Taille(png))


def _Decoupe(place):
    largeur, hauteur = max(1, place[2]), max(1, place[3])
    return ["-crop", f"{largeur}x{hauteur}+{place[0]}+{place[1]}", "+repage"]


def Pixels(png):
    """The capture's pixels, without what its file says besides."""
    return subprocess.run(["convert", png, "-depth", "8", "rgb:-"], check=True,
                          capture_output=True).stdout


def Couleur(png, x, y):
    """The pixel's red, green and blue."""
    return tuple(subprocess.run(["convert", png, *_Decoupe((x, y, 1, 1)), "-depth", "8",
                                 "rgb:-"], check=True, capture_output=True).stdout)


def _Gris(arguments):
    brut = subprocess.run(["/usr/bin/convert", *arguments, "-colorspace", "gray", "-depth",
                           "8", "gray:-"], check=True, capture_output=True).stdout
    return brut


def Boite_encre(png, place):
    """The dark pixels' bounding box within a place of the capture, in the capture's
    pixels, or None when there is no ink there."""
    boite = subprocess.run(["convert", png, *_Decoupe(place), "-colorspace", "gray",
                            "-threshold", "50%", "-bordercolor", "white", "-border", "1",
                            "-format", "%@", "info:"], check=True, capture_output=True,
                           text=True).stdout
    taille, x, y = boite.split("+")
    largeur, hauteur = (int(v) for v in taille.split("x"))
    if largeur == 0 or largeur >= place[2] + 2 or hauteur >= place[3] + 2:
        return None
    return (place[0] + int(x) - 1, place[1] + int(y) - 1, largeur, hauteur)


def Colonnes_encre(png, place):
    """For each column of a place of the capture, whether it holds ink."""
    moyennes = subprocess.run(["convert", png, *_Decoupe(place), "-colorspace", "gray",
                               "-threshold", "50%", "-negate", "-scale", f"{place[2]}x1!",
                               "-depth", "16", "gray:-"], check=True,
                              capture_output=True).stdout
    return [moyennes[i] | moyennes[i + 1] != 0 for i in range(0, len(moyennes), 2)]


def Part_grise(png, place, grossie=False):
    """Among the pixels of a place that hold some ink, the share that are grey (partly
    covered), as drawn or made twice as coarse (halved, then doubled again). A drawing made
    at the screen's pixels greys much when made coarser; one already scaled up from a
    drawing twice as coarse hardly changes."""
    grossir = ["-filter", "box", "-resize", "50%", "-filter", "triangle", "-resize",
               f"{place[2]}x{place[3]}!"] if grossie else []

    def Part_sous(seuil):
        return float(subprocess.run(["convert", png, *_Decoupe(place), *grossir, "-colorspace",
                                     "gray", "-threshold", seuil, "-format", "%[fx:1-mean]",
                                     "info:"], check=True, capture_output=True,
                                    text=True).stdout)

    encre = Part_sous("87.5%")
    return (encre - Part_sous("12.5%")) / encre if encre > 0 else 0.0


def Boite_modele(texte, police, taille_pixels):
    """The ink's width and height of a text drawn in that font at that size (pixels)."""
    cote = int(taille_pixels * (len(texte) + 2))
    boite = subprocess.run(["convert", "-size", f"{cote}x{cote}", "xc:white", "-font", police,
                            "-pointsize", f"{taille_pixels:.3f}", "-fill", "black", "-gravity",
                            "center", "-annotate", "0", texte, "-colorspace", "gray",
                            "-threshold", "50%", "-format", "%@", "info:"], check=True,
                           capture_output=True, text=True).stdout
    return tuple(int(v) for v in boite.split("+")[0].split("x"))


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
    """The giant label's ink, brought back to the layout's own size."""
    place = Echelle_de(capture_png).Placer(GROS_CARACTERE)
    largeur, hauteur = GROS_CARACTERE[2:]
    return _Encre(_Gris([capture_png, *_Decoupe(place), "-resize", f"{largeur}x{hauteur}!"]),
                  largeur)


def Encre_du_modele(caractere):
    largeur = GROS_CARACTERE[2]
    if caractere == " ":
        return _Encre(b"", largeur)
    gris = _Gris(["-size", f"{largeur}x{largeur * 2}", "xc:white", "-font", POLICE,
                  "-pointsize", str(TAILLE_POLICE), "-fill", "black", "-gravity", "center",
                  "-annotate", "0", caractere])
    return _Encre(gris, largeur)


def _Distance(a, b):
    taille = sum(abs(x - y) / max(x, y, 1) for x, y in zip(a[:2], b[:2]))
    return taille + sum(abs(x - y) for x, y in zip(a[2:], b[2:]))


def Caractere_montre(capture_png, candidats):
    """The candidate whose drawing is nearest to what the giant label shows."""
    encre = Encre_du_label(capture_png)
    return min(candidats, key=lambda c: _Distance(encre, Encre_du_modele(c)))
