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

void Mesurer_endroit(okavire::Editeur& editeur, okavire::simulation::Plateforme_simulee& plateforme,
                     Endroit endroit) {
    const char* nom_endroit = endroit == Endroit::fin ? "at the end" : "in the middle";
    double premiere = 0;
    for (const Taille_texte& taille : tailles) {
        const auto cout = okavire::banc::Mesurer_frappes(
            editeur, plateforme, okavire::banc::Texte_de_paragraphes(taille.octets), endroit,
            frappes_par_mesure);
        premiere = premiere == 0 ? cout.mediane : premiere;
        std::printf("typed key %s of %-6s: median %7.2f us, 90th percentile %7.2f us\n",
                    nom_endroit, taille.nom, cout.mediane, cout.centile_90);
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

} // namespace

int main() {
    const auto dossier = std::filesystem::temp_directory_path() / "okavire-mesures";
    Preparer_dossier(dossier);
    okavire::simulation::Plateforme_simulee plateforme;
    plateforme.horloge.pas = 1000;
    okavire::Editeur editeur(plateforme.plateforme);

    const auto debut_demarrage = Horloge::now();
    editeur.A_l_activation_de_la_fiche();
    std::printf("start-up (109 clips of 1700 bytes loaded): %.0f us\n",
                Microsecondes(Horloge::now() - debut_demarrage));

    Mesurer_endroit(editeur, plateforme, Endroit::fin);
    Mesurer_endroit(editeur, plateforme, Endroit::milieu);

    editeur.Touche_enfoncee('E', {});
    editeur.Caractere_recu('e');
    const int tics = 100000;
    const auto debut_tics = Horloge::now();
    for (int i = 0; i < tics; ++i) {
        editeur.Timer1Timer();
    }
    std::printf("timer tick while a clip plays: %.3f us\n",
                Microsecondes(Horloge::now() - debut_tics) / tics);

    std::filesystem::current_path(std::filesystem::temp_directory_path());
    std::filesystem::remove_all(dossier);
    return 0;
}
