#include "cups/ordonnanceur_test_cups.h"

#include <cups/cups.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace okavire::cups {
namespace ordonnanceur {
namespace {

const char* Variable(const char* nom) {
    const char* valeur = std::getenv(nom);
    return valeur == nullptr ? "" : valeur;
}

std::filesystem::path Sortie() {
    return Variable("OKAVIRE_CUPS_SORTIE");
}

} // namespace

bool Outil(const std::string& script) {
    const std::string commande =
        std::string(Variable("OKAVIRE_CUPS_OUTILS")) + "/" + script + " >/dev/null";
    return std::system(commande.c_str()) == 0;
}

bool Supprimer_file() {
    return std::system("lpadmin -x okavire") == 0;
}

int Travaux_termines() {
    cups_job_t* travaux = nullptr;
    const int nombre =
        cupsGetJobs2(CUPS_HTTP_DEFAULT, &travaux, nullptr, 0, CUPS_WHICHJOBS_COMPLETED);
    cupsFreeJobs(nombre, travaux);
    return nombre;
}

std::string Attendre_impression(int deja) {
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (Travaux_termines() <= deja) {
        if (std::chrono::steady_clock::now() > limite) {
            return "";
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return Sortie_existe() ? support::Lire_octets(Sortie()) : "";
}

bool Sortie_existe() {
    return std::filesystem::exists(Sortie());
}

void Effacer_sortie() {
    std::filesystem::remove(Sortie());
}

} // namespace ordonnanceur

namespace {

// The simulated platform with another printer in its place.
Plateforme Avec_imprimante(const Plateforme& p, Imprimante& imprimante) {
    return Plateforme{p.etiquettes,   p.boite,    p.minuterie, p.fenetre, p.vue_texte,
                      p.mesure,       p.horloge,  p.version,   p.bip,     p.ports,
                      p.ecran_veille, imprimante, p.wave,      p.mixer};
}

} // namespace

Session_cups::Session_cups(Imprimante& imprimante)
    : plateforme_(Avec_imprimante(session.plateforme.plateforme, imprimante)) {
    session.editeur = std::make_unique<Editeur>(plateforme_);
    session.Demarrer();
}

} // namespace okavire::cups
