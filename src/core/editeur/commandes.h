#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/codage/codage_fichier.h"
#include "core/fichiers/fonctions_fichiers.h"
#include "core/mixer/fonctions_mixer.h"
#include "core/parole/annonceur.h"
#include "core/plateforme/imprimante.h"
#include "core/plateforme/vue_texte.h"
#include "core/zone_texte/zone_texte.h"

namespace okavire {

// The work of the function keys, the volume key and Alt, done before their code is
// spoken: loading, saving and printing the text, the file names' stem, the reading mode,
// whether Shift is spoken and the volume step.
class Commandes {
  public:
    Commandes(Zone_texte& zone_texte, Fonctions_fichiers& fichiers, Fonctions_mixer& mixer,
              Annonceur& annonceur, Vue_texte& vue_texte, Imprimante& imprimante)
        : zone_texte_(zone_texte), fichiers_(fichiers), mixer_(mixer), annonceur_(annonceur),
          vue_texte_(vue_texte), imprimante_(imprimante) {}

    // The command of a key-down's speech code; the other codes do nothing.
    void Executer_commande(std::uint8_t code);
    // Start-up: the stem is read from its file.
    void Charger_mantisse();
    const std::string& Mantisse() const { return mantisse; }
    Codage_fichier Codage_texte() const { return codage_texte; }

  private:
    void Charger_texte(const std::string& nom);
    void Ajouter_copie_disquette(const std::string& nom);
    void Ajouter_au_texte(std::u32string_view ajout);
    std::string Texte_a_ecrire() const;
    void Sauver_deux_generations();
    void Sauver_sur_disquette();
    void Changer_mantisse();
    void Imprimer_texte();

    Zone_texte& zone_texte_;
    Fonctions_fichiers& fichiers_;
    Fonctions_mixer& mixer_;
    Annonceur& annonceur_;
    Vue_texte& vue_texte_;
    Imprimante& imprimante_;

    std::string mantisse; // stem of the text file names
    // The encoding of the file the text came from, in which F2 and F5 write it.
    Codage_fichier codage_texte = Codage_fichier::cp1252;
};

} // namespace okavire
