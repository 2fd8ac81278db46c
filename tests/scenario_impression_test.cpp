// F11: the text as the text area displays it, on the default printer.
#include <gtest/gtest.h>

#include <functional>

#include "support/session.h"

namespace okavire {
namespace {

using support::Session;
using Lignes = std::vector<std::string>;

const std::uint16_t f11 = touche::Fonction(11);

// The journal's printer lines and clips, in order.
Lignes Impression_et_parole(const Session& session) {
    Lignes lignes;
    // Printer, clip and box entries go into one list, so comparing it also checks their order: a
    // clip started before "print close" would fail the tests below.
    for (const auto& ligne : session.Journal()) {
        if (ligne.starts_with("print ") || ligne.starts_with("play ") ||
            ligne.starts_with("platform box ")) {
            lignes.push_back(ligne);
        }
    }
    return lignes;
}

TEST(ScenarioImpression, F11ImprimeLesLignesAfficheesPuisParle) {
    Session session;
    session.Demarrer();
    // 281 pixels hold 40 characters of the simulated font.
    session.editeur->Zone().Remplacer_texte(
        Depuis_cp1252("Titre\r\n\r\nUn paragraphe assez long pour tenir sur deux lignes.\r\n"));

    session.Appuyer(f11);

    // The long line breaks after "sur ": "Un paragraphe assez long pour tenir sur " is exactly 40
    // characters with its last space, which stays on the printed line. The blank line is printed
    // as an empty one, while the CR LF that ends the text adds none.
    EXPECT_EQ(Impression_et_parole(session),
              (Lignes{"print open", "print line Titre", "print line ",
                      "print line Un paragraphe assez long pour tenir sur ",
                      "print line deux lignes.", "print close", "play F11.PHO"}));
    EXPECT_FALSE(session.editeur->Parole().Touche_etendue());
    EXPECT_EQ(session.Gros_caractere(), " ");
}

TEST(ScenarioImpression, UnTexteVideOuvreEtFermeUnTravailSansLigne) {
    Session session;
    session.Demarrer();

    session.Appuyer(f11);

    // An empty text gives no "print line" at all, unlike a blank line inside a text.
    EXPECT_EQ(Impression_et_parole(session), (Lignes{"print open", "print close", "play F11.PHO"}));
}

// In each case the box takes the place of "F11.PHO". With no printer, no job is opened; after a
// refused line, "print close" still comes before the box and "deux" does not appear.
TEST(ScenarioImpression, UneErreurDImprimanteEstMontreeEtF11SeTait) {
    struct Cas {
        const char* nom;
        std::function<void(simulation::Imprimante_simulee&)> panne;
        Lignes journal;
    };
    const Cas cas[] = {
        {"pas d'imprimante",
         [](auto& imprimante) { imprimante.presente = false; },
         {"platform box Aucune imprimante par défaut."}},
        {"une ligne refusée",
         [](auto& imprimante) { imprimante.ligne_en_echec = 1; },
         {"print open", "print line un", "print close",
          "platform box Erreur d'écriture sur l'imprimante."}},
        {"la fermeture refusée",
         [](auto& imprimante) { imprimante.fermeture_en_echec = true; },
         {"print open", "print line un", "print line deux", "print close",
          "platform box Erreur de fermeture de l'impression."}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Session session;
        session.Demarrer();
        session.editeur->Zone().Remplacer_texte(U"un\r\ndeux");
        c.panne(session.plateforme.imprimante);
        // An Escape before: the failed F11 still ends the Escape count.
        session.Taper("\x1b");
        // Forgets the first Escape's clip, which would otherwise stand in the journal as a "play "
        // entry ahead of the printer's.
        session.Oublier();

        session.Appuyer(f11);

        EXPECT_EQ(Impression_et_parole(session), c.journal);
        EXPECT_TRUE(session.editeur->Parole().Touche_etendue());
        EXPECT_TRUE(session.editeur->Parole().File_vide());

        session.Taper("\x1b");
        // Entendu goes back to the Oublier above, so this single clip also shows that the failed
        // F11 was silent.
        EXPECT_EQ(session.Entendu(), Lignes{"ECHAP.PHO"});
        EXPECT_EQ(session.Texte(), "un\r\ndeux");
    }
}

} // namespace
} // namespace okavire
