// Measures what the user feels: how long the editor takes to handle a typed key (from the
// key-down to the clip started and the character in the text area) on texts of growing
// size, a timer tick while a clip plays, and the start-up's loading of the voice. Prints
// figures beside their goals; run it on a Release build.

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/editeur/editeur.h"
#include "core/parole/banque_sons.h"
#include "core/plateforme/touches_virtuelles.h"
#include "frappe.h"
#include "simulation/plateforme_simulee.h"

namespace {

using Horloge = std::chrono::steady_clock;
using okavire::banc::Endroit;

// A key at most this many microseconds on the largest text...
constexpr double but_frappe_us = 20;
// ...and at most this many times its cost on the smallest one.
constexpr double but_rapport = 3;
constexpr int frappes_par_mesure = 3000;
// Loading a text of 1 MB, and saving it.
constexpr double but_chargement_ms = 50;

struct Taille_texte {
    const char* nom;
    std::size_t octets;
};
constexpr Taille_texte tailles[] = {{"1 kB", 1000}, {"100 kB", 100000}, {"1 MB", 1000000}};

double Microsecondes(Horloge::duration duree) {
    return std::chrono::duration<double, std::micro>(duree).count();
}

void Preparer_dossier(const std::filesystem::path& dossier) {
    std::filesystem::create_directories(dossier);
    std::filesystem::current_path(dossier);
    // Clips of a typical length: a letter is about 1700 samples.
    const std::string clip(1700, '\x80');
    for (const auto& nom : okavire::Banque_sons::Liste_chargement()) {
        std::ofstream(nom, std::ios::binary) << clip;
    }
    std::ofstream("FICHIER.FIC", std::ios::binary) << "TEXTE";
}

const char* Verdict(bool atteint) {
    return atteint ? "met" : "MISSED";
}

struct Forme_nommee {
    okavire::banc::Forme forme;
    const char* nom;
};
constexpr Forme_nommee formes[] = {
    {okavire::banc::Forme::lignes, "55-byte lines"},
    {okavire::banc::Forme::paragraphe, "one paragraph of words"},
    {okavire::banc::Forme::mot, "one word, no blank"},
    {okavire::banc::Forme::blancs, "blanks only"},
    {okavire::banc::Forme::sauts, "line breaks only"},
    {okavire::banc::Forme::lignes_lf, "55-byte lines, LF alone"},
    {okavire::banc::Forme::typographie, "UTF-8 typography lines"},
};

// A key's cost on each size of one shape, at one place; the goal on the largest.
void Mesurer_endroit(okavire::Editeur& editeur, okavire::simulation::Plateforme_simulee& plateforme,
                     const Forme_nommee& forme, Endroit endroit) {
    const char* nom_endroit = endroit == Endroit::fin ? "end" : "middle";
    double premiere = 0;
    for (const Taille_texte& taille : tailles) {
        const auto cout = okavire::banc::Mesurer_frappes(
            editeur, plateforme, okavire::banc::Texte_de_forme(forme.forme, taille.octets), endroit,
            frappes_par_mesure);
        premiere = premiere == 0 ? cout.mediane : premiere;
        std::printf("  %-6s at the %-6s: median %7.2f us, 90th percentile %7.2f us\n", taille.nom,
                    nom_endroit, cout.mediane, cout.centile_90);
        if (&taille == &tailles[std::size(tailles) - 1]) {
            const double rapport = cout.mediane / premiere;
            std::printf("  goal at %s: median at most %.0f us (%s); %s / %s = %.2f, "
                        "at most %.0f (%s)\n",
                        taille.nom, but_frappe_us, Verdict(cout.mediane <= but_frappe_us),
                        taille.nom, tailles[0].nom, rapport, but_rapport,
                        Verdict(rapport <= but_rapport));
        }
    }
}

// A function key's own time: the command and the start of its clip.
double Millisecondes_de_la_touche(okavire::Editeur& editeur, int numero) {
    const auto debut = Horloge::now();
    editeur.Touche_enfoncee(okavire::touche::Fonction(numero), {});
    const double duree = Microsecondes(Horloge::now() - debut) / 1000;
    editeur.Touche_relachee(okavire::touche::Fonction(numero));
    return duree;
}

// F3 on a saved text of 1 MB of each shape: read, decoded and wrapped whole; then F2, which
// copies it to ".PAS" and writes it back, encoded, each file synced to the disk.
void Mesurer_chargements(okavire::Editeur& editeur) {
    for (const Forme_nommee& forme : formes) {
        std::ofstream("TEXTE.TXT", std::ios::binary)
            << okavire::banc::Texte_de_forme(forme.forme, tailles[2].octets);
        const double chargement = Millisecondes_de_la_touche(editeur, 3);
        const double sauvegarde = Millisecondes_de_la_touche(editeur, 2);
        std::printf("1 MB, %-23s: F3 %6.2f ms, F2 %6.2f ms (goal: each at most %.0f ms: %s)\n",
                    forme.nom, chargement, sauvegarde, but_chargement_ms,
                    Verdict(chargement <= but_chargement_ms && sauvegarde <= but_chargement_ms));
    }
}

} // namespace

int main() {
    const auto dossier = std::filesystem::temp_directory_path() / "okavire-mesures";
    Preparer_dossier(dossier);
    okavire::simulation::Plateforme_simulee plateforme;
    plateforme.horloge.pas = 1000;
    okavire::Editeur editeur(plateforme.plateforme);

    const auto debut_demarrage = Horloge::now();
    editeur.Demarrer();
    std::printf("start-up (109 clips of 1700 bytes loaded): %.0f us\n",
                Microsecondes(Horloge::now() - debut_demarrage));

    for (const Forme_nommee& forme : formes) {
        std::printf("typed key on %s:\n", forme.nom);
        Mesurer_endroit(editeur, plateforme, forme, Endroit::fin);
        Mesurer_endroit(editeur, plateforme, forme, Endroit::milieu);
    }
    Mesurer_chargements(editeur);

    editeur.Touche_enfoncee('E', {});
    editeur.Caractere_recu('e');
    const int tics = 100000;
    const auto debut_tics = Horloge::now();
    for (int i = 0; i < tics; ++i) {
        editeur.Tic_minuterie();
    }
    std::printf("timer tick while a clip plays: %.3f us\n",
                Microsecondes(Horloge::now() - debut_tics) / tics);

    std::filesystem::current_path(std::filesystem::temp_directory_path());
    std::filesystem::remove_all(dossier);
    return 0;
}
