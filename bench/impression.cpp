// Measures what F11 costs the window's thread on a 1 MB text sent to a working local
// scheduler: the printer's open, lines and close, from the first call to the return of the
// last, over a few prints. The printer's wait for a scheduler that does not answer is set
// well above these figures. Run it under tests/outils/avec-cups, from a Release build:
// tests/outils/avec-cups build/<dir>/okavire_bench_impression

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "core/plateforme/erreur_plateforme.h"
#include "linux/impression/imprimante_cups.h"

namespace {

using Horloge = std::chrono::steady_clock;

constexpr int nombre_impressions = 10;
constexpr std::size_t octets_texte = 1'000'000;
// A line of 55 bytes with its accents, as the text area shows a typed letter's lines.
constexpr const char* ligne_type = "Une ligne de texte tap\xe9"
                                   "e au clavier, \xe0 imprimer ici.";

double Millisecondes(Horloge::duration duree) {
    return std::chrono::duration<double, std::milli>(duree).count();
}

std::vector<std::string> Lignes_du_texte() {
    const std::string ligne(ligne_type);
    return std::vector<std::string>(octets_texte / ligne.size(), ligne);
}

double Imprimer(okavire::Imprimante& imprimante, const std::vector<std::string>& lignes) {
    const Horloge::time_point debut = Horloge::now();
    imprimante.Ouvrir();
    for (const std::string& ligne : lignes) {
        imprimante.Ecrire_ligne(ligne);
    }
    imprimante.Fermer();
    return Millisecondes(Horloge::now() - debut);
}

} // namespace

int main() {
    const std::vector<std::string> lignes = Lignes_du_texte();
    okavire::systeme::Imprimante_cups imprimante;
    std::vector<double> durees;
    try {
        for (int i = 0; i < nombre_impressions; ++i) {
            durees.push_back(Imprimer(imprimante, lignes));
        }
    } catch (const okavire::Erreur_plateforme& erreur) {
        std::fprintf(stderr, "%s\n", erreur.what());
        return 1;
    }
    std::sort(durees.begin(), durees.end());
    const auto borne = std::chrono::duration_cast<std::chrono::milliseconds>(
        okavire::systeme::Imprimante_cups::attente_maximale);
    std::printf("F11 on %zu lines (%zu bytes), %d prints: min %.1f ms, median %.1f ms, "
                "max %.1f ms (bound %lld ms)\n",
                lignes.size(), lignes.size() * lignes.front().size(), nombre_impressions,
                durees.front(), durees[durees.size() / 2], durees.back(),
                static_cast<long long>(borne.count()));
    return 0;
}
