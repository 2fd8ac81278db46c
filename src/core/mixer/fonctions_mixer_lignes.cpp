// The mixer's lines and their controls, and the call buffers they are read through.
#include <algorithm>
#include <stdexcept>

#include "core/mixer/fonctions_mixer_primitives.h"

namespace okavire {
namespace {

// A line that reports 60 controls is counted as having 49, so the counts handed out by the readers
// below never run past the rows of Structures_appel::controles.
std::uint32_t Plafonner(std::uint32_t nombre_controles) {
    return std::min<std::uint32_t>(nombre_controles, MAX_CONTROLES);
}

} // namespace

void Primitives_mixer::Allouer_structures() {
    structures_ = std::make_unique<Structures_appel>();
}

void Primitives_mixer::Liberer_structures() {
    structures_.reset();
}

Structures_appel& Primitives_mixer::Appel() {
    if (!structures_) {
        throw std::logic_error("mixer call outside a set-up or restore run");
    }
    return *structures_;
}

void Primitives_mixer::Noter_resultat(Resultat_mixer resultat) {
    dernier_resultat = static_cast<std::uint16_t>(resultat & 0xFFFF);
}

void Primitives_mixer::Nombre_mixers(std::uint16_t& n) {
    n = static_cast<std::uint16_t>(mixer_.Nombre_peripheriques() & 0xFFFF);
}

void Primitives_mixer::Trouver_haut_parleurs(std::uint32_t& destination, std::uint32_t& sources) {
    Info_ligne& ligne = Appel().ligne;
    const Resultat_mixer resultat =
        mixer_.Ligne_par_type(composant::destination_haut_parleurs, ligne);
    Noter_resultat(resultat);
    if (resultat != 0) {
        return;
    }
    destination = ligne.destination;
    sources = ligne.connexions;
}

void Primitives_mixer::Lire_source(std::uint32_t destination, std::uint32_t source,
                                   std::uint32_t& nombre, std::uint32_t& type, std::uint32_t& id,
                                   std::string& nom) {
    Info_ligne& ligne = Appel().ligne;
    const Resultat_mixer resultat = mixer_.Ligne_par_source(destination, source, ligne);
    Noter_resultat(resultat);
    if (resultat != 0) {
        return;
    }
    id = ligne.id_ligne;
    type = ligne.type_composant;
    nombre = Plafonner(ligne.controles);
    nom = ligne.nom_court;
    nombre_canaux = ligne.canaux;
}

void Primitives_mixer::Trouver_ligne(std::uint32_t type, std::uint32_t& id, std::uint32_t& nombre,
                                     std::uint8_t& trouvee) {
    Info_ligne& ligne = Appel().ligne;
    const Resultat_mixer resultat = mixer_.Ligne_par_type(type, ligne);
    Noter_resultat(resultat);
    if (resultat != 0) {
        trouvee = 0;
        return;
    }
    id = ligne.id_ligne;
    nombre = Plafonner(ligne.controles);
    nombre_canaux = ligne.canaux;
    trouvee = 1;
}

void Primitives_mixer::Lire_ligne(std::uint32_t id, std::uint32_t& nombre, std::uint8_t& trouvee) {
    Info_ligne& ligne = Appel().ligne;
    const Resultat_mixer resultat = mixer_.Ligne_par_id(id, ligne);
    Noter_resultat(resultat);
    if (resultat != 0) {
        trouvee = 0;
        return;
    }
    nombre = Plafonner(ligne.controles);
    nombre_canaux = ligne.canaux;
    trouvee = 1;
}

void Primitives_mixer::Lire_type_ligne(std::uint32_t id, std::uint32_t& type, std::uint32_t& nombre,
                                       std::string& nom) {
    Info_ligne& ligne = Appel().ligne;
    const Resultat_mixer resultat = mixer_.Ligne_par_id(id, ligne);
    Noter_resultat(resultat);
    if (resultat != 0) {
        return;
    }
    type = ligne.type_composant;
    nombre = Plafonner(ligne.controles);
    nom = ligne.nom_court;
}

void Primitives_mixer::Lire_controles(std::uint32_t id, std::uint16_t n) {
    // Never more controls than the buffer holds.
    const std::size_t nombre = std::min<std::size_t>(n, MAX_CONTROLES);
    auto& controles = Appel().controles;
    const Resultat_mixer resultat = mixer_.Lire_controles(id, std::span(controles).first(nombre));
    Noter_resultat(resultat);
    if (resultat != 0) {
        return;
    }
    std::copy_n(controles.begin(), nombre, table_controles.begin());
}

} // namespace okavire
