// The text area on its own: any text, any size, a measure of uneven widths, and every
// gesture a user can make. After each gesture the caret and the selection lie inside the
// text and never inside a line break, and the displayed lines cover the text once, in
// order, each within the width.
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "core/codage/cp1252.h"
#include "core/codage/utf8.h"
#include "core/zone_texte/zone_texte.h"
#include "fuzz/lecteur_octets.h"
#include "fuzz/regles.h"

namespace okavire::fuzz {
namespace {

// A proportional font as the input draws it: each character its own width, zero included.
class Mesure_variable : public Mesure_texte {
  public:
    explicit Mesure_variable(Lecteur_octets& lecteur) {
        const std::uint8_t facteur = lecteur.Octet();
        const std::uint8_t plus_large = static_cast<std::uint8_t>(lecteur.Choix(40) + 1);
        for (std::size_t octet = 0; octet < largeurs_.size(); ++octet) {
            largeurs_[octet] = static_cast<int>((octet * facteur + octet / 7) % plus_large);
        }
    }
    int Largeur(std::u32string_view caracteres) const override {
        int largeur = 0;
        for (const char32_t caractere : caracteres) {
            largeur += largeurs_[caractere % largeurs_.size()];
        }
        return largeur;
    }
    int Hauteur_ligne() const override { return hauteur_ligne; }

  private:
    static constexpr int hauteur_ligne = 13;
    std::array<int, 256> largeurs_{};
};

constexpr std::array<std::uint16_t, 10> touches = {
    touche::page_haut, touche::page_bas, touche::fin, touche::debut, touche::gauche,
    touche::haut,      touche::droite,   touche::bas, touche::suppr, touche::lettre_a};

void Geste(Zone_texte& zone, Lecteur_octets& lecteur) {
    switch (lecteur.Choix(8)) {
    case 0:
    case 1:
        zone.Recevoir_caractere(lecteur.Octet());
        break;
    case 2: {
        const std::uint16_t touche = touches[lecteur.Choix(touches.size())];
        const std::uint8_t modificateurs = lecteur.Octet();
        zone.Recevoir_touche(touche,
                             {.shift = (modificateurs & 1) != 0, .ctrl = (modificateurs & 2) != 0});
        break;
    }
    case 3:
        zone.Cliquer(static_cast<std::int16_t>(lecteur.Mot()),
                     static_cast<std::int16_t>(lecteur.Mot()));
        break;
    case 4:
        zone.Selectionner(lecteur.Mot(), lecteur.Mot());
        break;
    case 5:
        zone.Placer_curseur(lecteur.Mot());
        break;
    case 6: {
        const std::uint8_t octet = lecteur.Octet();
        zone.Definir_limite(octet == 0 ? std::optional<std::size_t>{}
                                       : std::optional<std::size_t>{zone.Longueur() + octet % 4});
        break;
    }
    default:
        // As a file gives it: its UTF-8 characters, any character at all, or its bytes.
        const std::string octets = lecteur.Chaine(64);
        zone.Remplacer_texte(Decoder_utf8(octets).value_or(Depuis_cp1252(octets)));
        break;
    }
}

// A line fits the width, but for the blanks that trail it or a lone character wider than
// the area.
void Verifier_largeur(std::u32string_view contenu, const Mesure_texte& mesure, int largeur) {
    const std::size_t fin_visible = contenu.find_last_not_of(U" \t");
    if (fin_visible != std::u32string_view::npos && fin_visible > 0) {
        Exiger(mesure.Largeur(contenu.substr(0, fin_visible + 1)) <= largeur,
               "a displayed line within the width");
    }
}

void Verifier_lignes(const Zone_texte& zone, const Mesure_texte& mesure, int largeur) {
    const std::u32string& texte = zone.Texte();
    const auto lignes = zone.Lignes_affichees();
    std::size_t suite = 0;
    for (const Ligne_affichee& ligne : lignes) {
        const std::size_t saut = Longueur_saut(texte, texte.size(), suite);
        if (saut > 0 && ligne.debut == suite + saut) {
            suite += saut;
        }
        Exiger(ligne.debut == suite, "the displayed lines follow each other");
        Exiger(ligne.debut + ligne.longueur <= texte.size(), "a displayed line inside the text");
        const std::u32string_view contenu =
            std::u32string_view(texte).substr(ligne.debut, ligne.longueur);
        Exiger(contenu.find(U'\n') == std::u32string_view::npos, "no line break inside a line");
        Verifier_largeur(contenu, mesure, largeur);
        suite = ligne.debut + ligne.longueur;
    }
    suite += Longueur_saut(texte, texte.size(), suite);
    Exiger(suite == texte.size(), "the displayed lines cover the whole text");
    Exiger(zone.Premiere_ligne_visible() <= lignes.size(), "the first visible line exists");
}

// An edit re-wraps only the lines near it: they must be those of the whole text wrapped
// afresh.
void Verifier_comme_recoupee(const Zone_texte& zone, const Mesure_texte& mesure, int largeur,
                             int hauteur) {
    Zone_texte entiere(mesure, largeur, hauteur);
    entiere.Remplacer_texte(zone.Texte());
    Exiger(entiere.Lignes_affichees() == zone.Lignes_affichees(),
           "the lines after an edit are those of the text wrapped afresh");
}

} // namespace
} // namespace okavire::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
    using namespace okavire::fuzz;
    Lecteur_octets lecteur(donnees, taille);
    const Mesure_variable mesure(lecteur);
    const int largeur = static_cast<int>(lecteur.Choix(400));
    const int hauteur = static_cast<int>(lecteur.Choix(200));
    okavire::Zone_texte zone(mesure, largeur, hauteur);
    while (!lecteur.Fini()) {
        Geste(zone, lecteur);
        const char* regle = Regle_positions_rompue(zone);
        Exiger(regle == nullptr, regle);
        Verifier_lignes(zone, mesure, largeur);
        Verifier_comme_recoupee(zone, mesure, largeur, hauteur);
    }
    return 0;
}
