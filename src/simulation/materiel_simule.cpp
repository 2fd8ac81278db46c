/*
 * Simulates the tone service, ports, clock and printer, with results and failures set through
 * public fields. A print job gathers its lines between Ouvrir and Fermer, and they reach `pages`
 * only if the close succeeds.
 */
#include "simulation/materiel_simule.h"

#include <cstdio>

#include "core/codage/cp1252.h"
#include "core/plateforme/erreur_plateforme.h"

namespace okavire::simulation {
namespace {

std::string Hexa(unsigned valeur, int chiffres) {
    char tampon[16];
    // The digit count is a minimum: 5 on two digits gives 0x05, but 0x378 keeps its three.
    std::snprintf(tampon, sizeof tampon, "0x%0*x", chiffres, valeur);
    return tampon;
}

} // namespace

void Bip_simule::Bip(std::uint32_t frequence, std::uint32_t duree_ms) {
    journal_.Noter("tone " + std::to_string(frequence) + " " + std::to_string(duree_ms));
}

std::uint16_t Ports_simules::Lire(std::uint16_t port) {
    journal_.Noter("in " + Hexa(port, 2));
    // A port the test has not set reads as 0, and the read adds it to the map.
    return valeurs[port];
}

void Ports_simules::Ecrire(std::uint8_t valeur, std::uint16_t port) {
    journal_.Noter("out " + Hexa(port, 2) + " " + Hexa(valeur, 2));
}

std::uint32_t Horloge_simulee::Nombre_ticks() {
    if (lecture) {
        return lecture();
    }
    const std::uint32_t valeur = maintenant;
    // Moves on after the value is taken: from 0 with a step of 1, reads give 0, 1, 2.
    maintenant += pas;
    return valeur;
}

void Imprimante_simulee::Ouvrir() {
    if (!presente) {
        throw Erreur_plateforme("Aucune imprimante par défaut.");
    }
    travail_.clear();
    journal_.Noter("print open");
}

void Imprimante_simulee::Ecrire_ligne(std::string_view ligne) {
    // The size is the index of the line about to be written: 2 lets two lines through, and -1
    // never matches.
    if (static_cast<int>(travail_.size()) == ligne_en_echec) {
        throw Erreur_plateforme("Erreur d'écriture sur l'imprimante.");
    }
    travail_.emplace_back(ligne);
    journal_.Noter("print line " + std::string(ligne));
}

void Imprimante_simulee::Fermer() {
    journal_.Noter("print close");
    if (fermeture_en_echec) {
        throw Erreur_plateforme("Erreur de fermeture de l'impression.");
    }
    // Reached only when the close succeeds; travail_ is emptied by the next Ouvrir.
    pages.insert(pages.end(), travail_.begin(), travail_.end());
}

} // namespace okavire::simulation
