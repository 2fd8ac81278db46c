#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>

#include "core/zone_texte/zone_texte.h"
#include "simulation/interface_simulee.h"

namespace okavire {
namespace {

// Every line the caret can sit on, as the area holds it.
std::vector<Ligne_affichee> Toutes_les_lignes(const Zone_texte& zone) {
    std::vector<Ligne_affichee> lignes;
    for (std::size_t rang = 0; rang < zone.Nombre_lignes(); ++rang) {
        lignes.push_back(zone.Ligne(rang));
    }
    return lignes;
}

// Lone CRs, and characters that code page 1252 lacks, come only from a text put in whole.
std::u32string Texte_au_hasard(std::mt19937& hasard) {
    const std::u32string_view caracteres = U"ab \r\r\n\n\u202F😀";
    std::u32string texte(hasard() % 300, U' ');
    for (char32_t& caractere : texte) {
        caractere = caracteres[hasard() % caracteres.size()];
    }
    return texte;
}

// The characters one at a time: unlike the whole text, they leave the gap that typing keeps.
std::u32string Caracteres(const Zone_texte& zone) {
    std::u32string texte;
    for (std::size_t position = 0; position < zone.Longueur(); ++position) {
        texte += zone.Caractere(position);
    }
    return texte;
}

void Faire_un_geste(Zone_texte& zone, unsigned choix, unsigned a, unsigned b,
                    const std::u32string& texte_au_hasard) {
    const std::string caracteres = "ab  \r\n\b\t";
    if (choix < 70) {
        zone.Recevoir_caractere(static_cast<std::uint8_t>(caracteres[a % caracteres.size()]));
    } else if (choix < 80) {
        zone.Recevoir_touche(touche::suppr, {});
    } else if (choix < 90) {
        zone.Placer_curseur(a % (zone.Longueur() + 1));
    } else if (choix < 98) {
        zone.Selectionner(a % (zone.Longueur() + 1), b % (zone.Longueur() + 1));
    } else {
        zone.Remplacer_texte(texte_au_hasard);
    }
}

// An edit re-wraps only the paragraphs it touches and moves only the bytes between its
// place and the last edit's: the text must always be the one a text area asked for its
// whole text after every gesture holds, and the lines those of that text wrapped afresh,
// wherever the edits jump to, whatever breaks they make or join (a lone 13 and a lone 10
// brought together, a break typed or deleted).
// Bytes of unequal widths, as in a proportional font: a wide letter, a narrow blank, a tab
// wider than a letter, so that a line's end moves by other amounts than one byte.
class Mesure_inegale : public Mesure_texte {
  public:
    int Largeur(std::u32string_view caracteres) const override {
        int largeur = 0;
        for (const char32_t c : caracteres) {
            largeur += c == U'b' ? 12 : c == U' ' ? 3 : c == U'\t' ? 17 : c > 0xFFFF ? 21 : 7;
        }
        return largeur;
    }
    int Hauteur_ligne() const override { return 13; }
};

TEST(Zone_texte, LesLignesApresChaqueModificationSontCellesDuTexteRecoupeEnEntier) {
    const simulation::Mesure_fixe fixe;
    const Mesure_inegale inegale;
    for (const auto& [mesure, largeur] : {std::pair<const Mesure_texte*, int>{&fixe, 35},
                                          {&fixe, 281},
                                          {&inegale, 35},
                                          {&inegale, 100}}) {
        Zone_texte zone(*mesure, largeur, 39);
        Zone_texte temoin(*mesure, largeur, 39);
        std::mt19937 hasard(static_cast<unsigned>(largeur) + 7);
        for (int geste = 0; geste < 8000; ++geste) {
            const unsigned choix = hasard() % 100;
            const unsigned a = hasard();
            const unsigned b = hasard();
            const std::u32string mis = choix >= 98 ? Texte_au_hasard(hasard) : U"";
            Faire_un_geste(zone, choix, a, b, mis);
            Faire_un_geste(temoin, choix, a, b, mis);
            const std::u32string& texte = temoin.Texte();
            ASSERT_EQ(Caracteres(zone), texte) << "after gesture " << geste;
            Zone_texte entiere(*mesure, largeur, 39);
            entiere.Remplacer_texte(texte);
            ASSERT_EQ(Toutes_les_lignes(zone), Toutes_les_lignes(entiere))
                << "after gesture " << geste << " at width " << largeur;
            for (const std::size_t position :
                 {std::size_t{0}, zone.Position_curseur(), zone.Longueur()}) {
                ASSERT_EQ(zone.Ligne_de(position), entiere.Ligne_de(position));
            }
        }
        EXPECT_EQ(zone.Texte(), temoin.Texte());
    }
}

// What a view or a key reads between two keys: nothing, the line of a position, a line by
// its rank, a bounded count, a move down or the end of a line.
void Lire_un_peu(const Zone_texte& zone, unsigned choix, unsigned a) {
    switch (choix % 5) {
    case 0:
        break;
    case 1:
        zone.Ligne_de(a % (zone.Longueur() + 1));
        break;
    case 2:
        zone.Ligne(std::min<std::size_t>(a % 300, zone.Nombre_lignes_jusqu_a(a % 300 + 1) - 1));
        break;
    case 3:
        zone.Nombre_lignes_jusqu_a(a % 300);
        break;
    default:
        zone.Ligne_de(zone.Position_curseur() + a % 80);
    }
}

// Keys in words many lines long leave the lines after them to be cut when read: whatever was
// read between two keys, wherever the next key lands (in the word, before or past the
// lines left), the lines must be those of the text wrapped afresh.
TEST(Zone_texte, LesLignesLaisseesACouperSontCellesDuTexteRecoupeEnEntier) {
    const simulation::Mesure_fixe fixe;
    const Mesure_inegale inegale;
    const std::string caracteres = "aaaabbb \r\b";
    for (const Mesure_texte* mesure :
         {static_cast<const Mesure_texte*>(&fixe), static_cast<const Mesure_texte*>(&inegale)}) {
        Zone_texte zone(*mesure, 35, 39);
        zone.Remplacer_texte(std::u32string(600, U'a') + U" b " + std::u32string(400, U'b') +
                             U"\r\n" + std::u32string(300, U'a'));
        std::mt19937 hasard(11);
        for (int geste = 0; geste < 4000; ++geste) {
            const unsigned choix = hasard() % 100;
            if (choix < 85) {
                zone.Recevoir_caractere(
                    static_cast<std::uint8_t>(caracteres[hasard() % caracteres.size()]));
            } else if (choix < 95) {
                zone.Placer_curseur(hasard() % (zone.Longueur() + 1));
            } else {
                zone.Recevoir_touche(hasard() % 2 == 0 ? touche::bas : touche::fin, {});
            }
            Lire_un_peu(zone, hasard(), hasard());
            if (geste % 16 != 15) {
                continue;
            }
            Zone_texte entiere(*mesure, 35, 39);
            entiere.Remplacer_texte(zone.Texte());
            ASSERT_EQ(Toutes_les_lignes(zone), Toutes_les_lignes(entiere))
                << "after gesture " << geste;
            ASSERT_EQ(zone.Ligne_de(zone.Position_curseur()),
                      entiere.Ligne_de(zone.Position_curseur()));
        }
    }
}

} // namespace
} // namespace okavire
