// Measures what the user feels: how long the editor takes to handle a typed key (from the
// key-down to the clip started and the character in the text area) on a large text, a
// timer tick while a clip plays, and the start-up's loading of the voice. Prints figures;
// run it on a Release build.

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/editeur/editeur.h"
#include "core/parole/banque_sons.h"
#include "simulation/plateforme_simulee.h"

namespace {

using Horloge = std::chrono::steady_clock;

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

// The mean cost of one typed character, the caret placed by the given function first.
template <typename Placer>
double Cout_frappe(okavire::Editeur& editeur, okavire::simulation::Plateforme_simulee& plateforme,
                   Placer placer, int nombre) {
    Horloge::duration total{};
    for (int i = 0; i < nombre; ++i) {
        placer();
        const auto debut = Horloge::now();
        editeur.Touche_enfoncee('E', {});
        editeur.Caractere_recu('e');
        editeur.Touche_relachee('E');
        total += Horloge::now() - debut;
        plateforme.wave.Avancer(200);
        editeur.Timer1Timer();
        editeur.Timer1Timer();
        plateforme.journal.Effacer();
    }
    return Microsecondes(total) / nombre;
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

    std::string texte;
    while (texte.size() < 100000) {
        texte += "Le bloc-notes parle chaque touche frappee au clavier.\r\n";
    }
    editeur.Memo2.Remplacer_texte(texte);
    const int frappes = 2000;
    const double a_la_fin = Cout_frappe(
        editeur, plateforme, [&] { editeur.Memo2.Placer_curseur(editeur.Memo2.Longueur()); },
        frappes);
    const double au_milieu = Cout_frappe(
        editeur, plateforme, [&] { editeur.Memo2.Placer_curseur(editeur.Memo2.Longueur() / 2); },
        frappes);
    std::printf("typed key on a %zu-byte text: %.1f us at its end, %.1f us in its middle\n",
                editeur.Memo2.Longueur(), a_la_fin, au_milieu);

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
