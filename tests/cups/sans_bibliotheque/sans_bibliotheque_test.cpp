// The printer on a machine whose CUPS client library is missing or unusable: CTest runs
// this program with LD_LIBRARY_PATH pointing at a folder where libcups.so.2 is an empty
// file (OKAVIRE_CUPS_PANNE=absente) or a library without the client's functions
// (OKAVIRE_CUPS_PANNE=incomplete). F11 must raise the printer's error, every time, and
// never call into what was not loaded.
#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "core/plateforme/erreur_plateforme.h"
#include "linux/impression/imprimante_cups.h"

namespace okavire {
namespace {

struct Panne {
    std::string nom;
    std::string debut;
    std::string raison;
};

const Panne pannes[] = {
    {"absente", "Impression impossible : le service d'impression n'est pas installé (",
     "libcups.so.2: file too short)."},
    {"incomplete", "Impression impossible : le service d'impression est incomplet (",
     "libcups.so.2: undefined symbol: httpConnect2)."},
};

const Panne& Panne_demandee() {
    const char* nom = std::getenv("OKAVIRE_CUPS_PANNE");
    for (const Panne& panne : pannes) {
        if (nom != nullptr && panne.nom == nom) {
            return panne;
        }
    }
    throw std::runtime_error("OKAVIRE_CUPS_PANNE must be absente or incomplete");
}

std::string Erreur_a_l_ouverture(Imprimante& imprimante) {
    try {
        imprimante.Ouvrir();
    } catch (const Erreur_plateforme& e) {
        return e.what();
    }
    return "no error";
}

TEST(SansBibliotheque, ChaqueImpressionLeveLErreurDeLImprimante) {
    const Panne& panne = Panne_demandee();
    systeme::Imprimante_cups imprimante;

    for (const int essai : {1, 2}) {
        SCOPED_TRACE(essai);
        const std::string erreur = Erreur_a_l_ouverture(imprimante);
        EXPECT_TRUE(erreur.starts_with(panne.debut)) << erreur;
        EXPECT_TRUE(erreur.ends_with(panne.raison)) << erreur;
        EXPECT_THROW(imprimante.Ecrire_ligne("texte"), Erreur_plateforme);
        EXPECT_NO_THROW(imprimante.Fermer());
    }
}

} // namespace
} // namespace okavire
