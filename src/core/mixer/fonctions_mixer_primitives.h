#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "core/mixer/fonctions_mixer_donnees.h"
#include "core/plateforme/peripherique_mixer.h"

namespace okavire {

// The mixer's primitives: each makes one call to the mixer through the call buffers and
// keeps its result, which the next call replaces. They work only between
// Allouer_structures and Liberer_structures. A line found or read by Trouver_ligne,
// Lire_ligne or Lire_source becomes the current line, whose channels the calls on values
// send.
class Primitives_mixer {
  public:
    explicit Primitives_mixer(Peripherique_mixer& mixer) : mixer_(mixer) {}

    void Allouer_structures();
    void Liberer_structures();
    bool Structures_allouees() const { return structures_ != nullptr; }
    void Nombre_mixers(std::uint16_t& n);
    void Trouver_haut_parleurs(std::uint32_t& destination, std::uint32_t& sources);
    void Lire_source(std::uint32_t destination, std::uint32_t source, std::uint32_t& nombre,
                     std::uint32_t& type, std::uint32_t& id, std::string& nom);
    void Trouver_ligne(std::uint32_t type, std::uint32_t& id, std::uint32_t& nombre,
                       std::uint8_t& trouvee);
    void Lire_ligne(std::uint32_t id, std::uint32_t& nombre, std::uint8_t& trouvee);
    void Lire_type_ligne(std::uint32_t id, std::uint32_t& type, std::uint32_t& nombre,
                         std::string& nom);
    void Lire_controles(std::uint32_t id, std::uint16_t n);
    void Ecrire_muet(std::uint32_t controle, std::uint8_t valeur);
    void Lire_muet(std::uint32_t controle, std::uint8_t& valeur);
    void Ecrire_volume(std::uint32_t controle, std::uint32_t pourcentage_1,
                       std::uint32_t pourcentage_2, std::uint32_t minimum, std::uint32_t maximum);
    void Lire_volume(std::uint32_t controle, std::uint32_t& valeur_1, std::uint32_t& valeur_2);
    void Remettre_volume(std::uint32_t controle, std::uint32_t canaux, std::uint32_t valeur_1,
                         std::uint32_t valeur_2);
    void Lire_noms_elements(std::uint32_t controle, std::uint32_t elements, bool uniforme,
                            std::array<std::uint32_t, MAX_CONTROLES>& ids);
    void Ecrire_element(std::uint32_t controle, std::uint32_t index, bool uniforme,
                        std::uint32_t elements, std::uint8_t valeur);
    void Lire_element(std::uint32_t controle, std::uint32_t index, bool uniforme,
                      std::uint32_t elements, std::uint8_t& valeur);

    // The low 16 bits of the last call's result: 0 when it succeeded.
    std::uint16_t Dernier_resultat() const { return dernier_resultat; }
    // The current line's channels.
    std::uint32_t Canaux_ligne() const { return nombre_canaux; }
    // A control that the last Lire_controles read, by its rank on the line.
    const Info_controle& Controle_lu(std::size_t rang) const { return table_controles[rang]; }

  private:
    Structures_appel& Appel();
    void Noter_resultat(Resultat_mixer resultat);
    void Envoyer_volume(std::uint32_t controle, std::uint32_t canaux);
    std::uint32_t Canaux_liste(bool uniforme, std::uint32_t elements) const;
    Resultat_mixer Echanger_element(std::uint32_t controle, bool uniforme, std::uint32_t elements,
                                    bool ecriture);

    Peripherique_mixer& mixer_;
    std::unique_ptr<Structures_appel> structures_;
    std::uint16_t dernier_resultat = 0;
    std::uint32_t nombre_canaux = 0;
    std::array<Info_controle, MAX_CONTROLES> table_controles{};
};

} // namespace okavire
