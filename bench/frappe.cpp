// Times each typed key from the key-down to the key-up, the character then in the text area
// and the clip started on the simulated device.
#include "frappe.h"

#include <algorithm>
#include <chrono>
#include <random>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "core/codage/codage_fichier.h"

namespace okavire::banc {

namespace {

using Horloge = std::chrono::steady_clock;

// Typed in a loop: letters and blanks, so that the line being typed wraps now and then.
constexpr std::string_view phrase_tapee = "le texte grandit mot apres mot ";
// A clip of a letter lasts well under this many milliseconds of the simulated device.
constexpr std::uint32_t duree_clip_ms = 200;

// A line of 53 bytes and its line break.
constexpr std::string_view ligne_55 = "Chaque ligne se termine par un saut de ligne, ici. .\r\n";
constexpr std::string_view ligne_55_lf = "Chaque ligne se termine par un saut de ligne, ici. .\n";
// « Ça va ? » l’été, déjà 😀 : with its narrow no-break spaces, in UTF-8.
constexpr std::string_view ligne_typographie =
    "\xC2\xAB\xE2\x80\xAF\xC3\x87"
    "a va\xE2\x80\xAF?\xE2\x80\xAF\xC2\xBB l\xE2\x80\x99"
    "\xC3\xA9t\xC3\xA9, d\xC3\xA9j\xC3\xA0 \xF0\x9F\x98\x80\xE2\x80\xAF: fin.\n";
constexpr std::string_view mots[] = {"la",     "zone", "de",      "texte", "coupe", "les",
                                     "lignes", "au",   "dernier", "blanc", "qui",   "tient",
                                     "dans",   "sa",   "largeur", "et",    "un",    "mot"};

std::string Repeter(std::string_view motif, std::size_t taille) {
    std::string texte;
    texte.reserve(taille + motif.size());
    while (texte.size() < taille) {
        texte += motif;
    }
    return texte;
}

std::size_t Position(const Zone_texte& zone, Endroit endroit) {
    return endroit == Endroit::fin ? zone.Longueur() : zone.Longueur() / 2;
}

double Microsecondes(Horloge::duration duree) {
    return std::chrono::duration<double, std::micro>(duree).count();
}

// Types one key and returns its cost; the clip then ends and the journal is emptied, untimed.
double Taper(Editeur& editeur, simulation::Plateforme_simulee& plateforme, char caractere) {
    const auto virtuelle = static_cast<std::uint16_t>(caractere == ' ' ? ' ' : caractere - 32);
    const auto debut = Horloge::now();
    editeur.Touche_enfoncee(virtuelle, {});
    editeur.Caractere_recu(static_cast<std::uint8_t>(caractere));
    editeur.Touche_relachee(virtuelle);
    const double cout = Microsecondes(Horloge::now() - debut);
    plateforme.wave.Avancer(duree_clip_ms);
    editeur.Tic_minuterie();
    editeur.Tic_minuterie();
    plateforme.journal.Effacer();
    return cout;
}

Cout_frappes Resumer(std::vector<double> couts) {
    std::sort(couts.begin(), couts.end());
    return {couts[couts.size() / 2], couts[couts.size() * 9 / 10]};
}

} // namespace

// Words drawn at random, always the same: a text that repeats one sentence would wrap
// in a cycle that real prose never has.
std::string Paragraphe(std::size_t taille) {
    std::minstd_rand hasard(42);
    std::string texte;
    texte.reserve(taille + 16);
    while (texte.size() < taille) {
        texte += mots[hasard() % std::size(mots)];
        texte += ' ';
    }
    return texte;
}

std::string Texte_de_forme(Forme forme, std::size_t taille) {
    switch (forme) {
    case Forme::lignes:
        return Repeter(ligne_55, taille);
    case Forme::paragraphe:
        return Paragraphe(taille);
    case Forme::mot:
        return std::string(taille, 'm');
    case Forme::blancs:
        return std::string(taille, ' ');
    case Forme::sauts:
        return Repeter("\r\n", taille);
    case Forme::lignes_lf:
        return Repeter(ligne_55_lf, taille);
    case Forme::typographie:
        return Repeter(ligne_typographie, taille);
    }
    return {};
}

Cout_frappes Mesurer_frappes(Editeur& editeur, simulation::Plateforme_simulee& plateforme,
                             const std::string& fichier, Endroit endroit, int nombre) {
    const Texte_fichier texte = Decoder_fichier(fichier);
    editeur.Zone().Remplacer_texte(texte.texte, texte.fin_de_ligne);
    std::vector<double> couts;
    couts.reserve(static_cast<std::size_t>(nombre));
    while (couts.size() < static_cast<std::size_t>(nombre)) {
        editeur.Zone().Placer_curseur(Position(editeur.Zone(), endroit));
        const std::size_t depart = editeur.Zone().Position_curseur();
        for (const char caractere : phrase_tapee) {
            couts.push_back(Taper(editeur, plateforme, caractere));
        }
        editeur.Zone().Selectionner(depart, depart + phrase_tapee.size());
        editeur.Zone().Recevoir_caractere(touche::retour_arriere);
    }
    // Asked once at the end: the whole text in one piece closes the gap that typing keeps.
    if (editeur.Zone().Texte() != texte.texte) {
        throw std::runtime_error("the typed keys did not insert their characters");
    }
    return Resumer(std::move(couts));
}

} // namespace okavire::banc
