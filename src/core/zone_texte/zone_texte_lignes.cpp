// The lines of the text area: the text word-wrapped at the area's width, and the pixel
// positions within them.
#include "core/zone_texte/zone_texte.h"

#include <algorithm>
#include <optional>
#include <string>

#include "core/zone_texte/decoupage.h"

namespace okavire {

std::vector<Ligne_affichee> Zone_texte::Lignes_affichees() const {
    std::vector<Ligne_affichee> lignes;
    lignes.reserve(Nombre_lignes());
    for (std::size_t rang = 0; rang < lignes_.Connues(); ++rang) {
        lignes.push_back(lignes_[rang]);
    }
    if (lignes.back().longueur == 0 && lignes.back().debut == texte_.Longueur()) {
        lignes.pop_back();
    }
    return lignes;
}

void Zone_texte::Recouper() {
    lignes_.Tout_remplacer(Decoupage(texte_, largeurs_, largeur_).Toutes(), texte_.Longueur());
}

// After `retires` characters at `debut` gave way to `inseres` characters: re-wraps from a few lines
// before the one holding the edit, since a line's wrap reads a little past its end (the
// word that does not fit, the character after a blank, a line break across the edit's start),
// and stops at the first line past the edited characters that starts where a line started
// before the edit: the same characters follow it, so the same lines do. Lines that do not fall
// back into step are left to be cut after a few, or once they reach lines left to be cut
// before. A key costs the lines near it, whatever the paragraph's length.
void Zone_texte::Recouper_autour(std::size_t debut, std::size_t retires, std::size_t inseres) {
    const std::size_t touchee = lignes_.Ligne_de(debut);
    const std::size_t premiere = touchee >= lignes_relues ? touchee - lignes_relues : 0;
    const Decoupage decoupage(
        texte_, largeurs_, largeur_,
        Blancs_avant_modification(premiere, touchee, debut, retires, inseres));
    // Where lines were left to be cut, in the text before the edit.
    const std::optional<std::size_t> reprise = lignes_.Reprise();
    const std::size_t fin_inseres = debut + inseres;
    std::vector<Ligne_affichee> nouvelles;
    std::size_t ancienne = touchee;
    std::size_t hors_pas = 0;
    for (std::size_t position = lignes_[premiere].debut;;) {
        std::size_t suivante = 0;
        nouvelles.push_back(decoupage.Ligne(position, suivante));
        if (suivante == std::string::npos) {
            lignes_.Remplacer_la_fin(premiere, nouvelles, texte_.Longueur());
            return;
        }
        if (suivante >= fin_inseres) {
            // The same place before the edit, in the lines still counted in its characters.
            const std::size_t avant = suivante - inseres + retires;
            while (ancienne < lignes_.Connues() && lignes_[ancienne].debut < avant) {
                ++ancienne;
            }
            if (ancienne < lignes_.Connues() && lignes_[ancienne].debut == avant) {
                lignes_.Remplacer(premiere, ancienne, nouvelles, texte_.Longueur());
                return;
            }
            if ((reprise && avant >= *reprise) || ++hors_pas > lignes_sans_recalage) {
                // The old lines known past the edit are kept to be rejoined, unless lines
                // were left to be cut already: then they are dropped, to be cut again.
                lignes_.Remplacer(premiere, reprise ? lignes_.Connues() : ancienne, nouvelles,
                                  texte_.Longueur(), suivante);
                return;
            }
        }
        position = suivante;
    }
}

// The runs of blanks that ended lines near the edit before it, in the edited text's
// positions: what is left of each before the edit, and after it, where the run still ends
// as it did.
std::vector<Blancs_connus>
Zone_texte::Blancs_avant_modification(std::size_t premiere, std::size_t touchee, std::size_t debut,
                                      std::size_t retires, std::size_t inseres) const {
    std::vector<Blancs_connus> blancs;
    const std::size_t derniere = std::min(lignes_.Connues(), touchee + lignes_relues);
    const std::size_t fin_retires = debut + retires;
    for (std::size_t rang = premiere; rang < derniere; ++rang) {
        const Ligne_affichee ligne = lignes_[rang];
        const std::size_t fin = ligne.debut + ligne.longueur;
        const std::size_t depart = fin - ligne.blancs_finaux;
        if (depart == fin) {
            continue;
        }
        if (depart < debut) {
            blancs.push_back({depart, std::min(fin, debut), fin < debut});
        }
        if (fin > fin_retires) {
            blancs.push_back(
                {std::max(depart, fin_retires) - retires + inseres, fin - retires + inseres, true});
        }
    }
    return blancs;
}

int Zone_texte::Largeur(std::size_t debut, std::size_t fin) const {
    int largeur = 0;
    for (std::size_t position = debut; position < fin; ++position) {
        largeur += largeurs_(texte_[position]);
    }
    return largeur;
}

// The last caret position on the line: before its last character when the line wraps,
// since the position after it is the next line's start.
std::size_t Zone_texte::Derniere_position(std::size_t ligne) const {
    const Ligne_affichee courante = Ligne(ligne);
    const std::size_t fin = courante.debut + courante.longueur;
    const bool coupee =
        Nombre_lignes_jusqu_a(ligne + 2) > ligne + 1 && Ligne(ligne + 1).debut == fin;
    return coupee ? fin - 1 : fin;
}

// The character boundary of the line nearest to the pixel position x.
std::size_t Zone_texte::Position_a_x(std::size_t ligne, int x) const {
    const std::size_t derniere = Derniere_position(ligne);
    int gauche = 0;
    for (std::size_t position = Ligne(ligne).debut; position < derniere; ++position) {
        const int largeur = largeurs_(texte_[position]);
        if (2LL * x < 2LL * gauche + largeur) {
            return position;
        }
        gauche += largeur;
    }
    return derniere;
}

std::size_t Zone_texte::Lignes_par_page() const {
    const int hauteur_ligne = mesure_.Hauteur_ligne();
    if (hauteur_ligne <= 0) {
        return 1;
    }
    return static_cast<std::size_t>(std::max(1, hauteur_ / hauteur_ligne));
}

// Scrolls as little as needed for the caret's line to be in view.
void Zone_texte::Suivre_curseur() {
    const std::size_t ligne = Ligne_de(curseur_);
    const std::size_t par_page = Lignes_par_page();
    if (ligne < premiere_visible_) {
        premiere_visible_ = ligne;
    } else if (ligne >= premiere_visible_ + par_page) {
        premiere_visible_ = ligne + 1 - par_page;
    }
}

} // namespace okavire
