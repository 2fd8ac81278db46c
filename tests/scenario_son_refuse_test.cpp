// A sound device that refuses the clips (taken by another program): each refusal is told
// once, the clip is silent, and the editor goes on taking keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "support/session.h"

namespace okavire {
namespace {

using support::Session;
using Lignes = std::vector<std::string>;

constexpr Resultat_wave code_refus = 4;

void Laisser_passer(Session& session, int ms) {
    for (int i = 0; i < ms; ++i) {
        session.plateforme.wave.Avancer(1);
        session.Tic();
    }
}

struct Refus {
    const char* nom;
    Resultat_wave simulation::Peripherique_wave_simule::*echec;
    std::string boite;
};

struct Cas {
    const char* nom;
    std::function<void(Session&)> preparer;
    std::function<void(Session&)> geste;
    std::size_t boites[2]; // the device refusing the open, the write
    std::string texte_apres;
};

TEST(ScenarioSonRefuse, ChaqueRefusSeDitUneFoisEtLEditeurContinue) {
    const Refus refus[] = {
        {"ouverture refusée", &simulation::Peripherique_wave_simule::echec_ouverture,
         "box Erreur ouverture sortie son n°:4"},
        {"écriture refusée", &simulation::Peripherique_wave_simule::echec_ecriture,
         "box Erreur de restitution des données n°4"},
    };
    const auto rien = [](Session&) {};
    const auto mode_lecture = [](Session& s) {
        s.Appuyer(touche::Fonction(8));
        s.Laisser_finir();
    };
    const Cas cas[] = {
        {"une lettre", rien, [](Session& s) { s.Taper("a"); }, {1, 1}, "xya"},
        {"une flèche en mode lecture",
         mode_lecture,
         [](Session& s) {
             s.Appuyer(touche::gauche);
             Laisser_passer(s, 5);
         },
         {1, 1},
         "xy"},
        {"F7", rien, [](Session& s) { s.Appuyer(touche::Fonction(7)); }, {1, 1}, "xy"},
        // The reading asked for just before F7 waits until F7's own start has returned;
        // after a refused write no clip is known to be over, and the reading waits on.
        {"une flèche puis F7 avant le tic",
         mode_lecture,
         [](Session& s) {
             s.Appuyer(touche::gauche);
             s.Appuyer(touche::Fonction(7));
             Laisser_passer(s, 5);
         },
         {2, 1},
         "xy"},
        // The letter is heard, the text is full: the end-of-text clip is the one refused.
        {"la fin du texte",
         [](Session& s) {
             s.editeur->Zone().Definir_limite(2);
             s.Taper("a");
         },
         [](Session& s) { Laisser_passer(s, 5); },
         {1, 1},
         "xy"},
    };
    for (std::size_t i = 0; i < std::size(refus); ++i) {
        const Refus& r = refus[i];
        for (const Cas& c : cas) {
            SCOPED_TRACE(testing::Message() << r.nom << ", " << c.nom);
            Session session;
            session.Demarrer();
            session.editeur->Zone().Remplacer_texte(U"xy");
            session.editeur->Zone().Placer_curseur(2);
            c.preparer(session);
            session.Oublier();

            // Each box lets the timer tick; a box opened inside another is the fault.
            int profondeur = 0;
            int plus_profond = 0;
            session.plateforme.boite.pendant_affichage = [&] {
                plus_profond = std::max(plus_profond, ++profondeur);
                if (profondeur < 4) {
                    Laisser_passer(session, 5);
                }
                --profondeur;
            };
            session.plateforme.wave.*r.echec = code_refus;
            c.geste(session);

            const std::size_t boites = c.boites[i];
            EXPECT_EQ(session.Boites(), Lignes(boites, r.boite));
            EXPECT_EQ(plus_profond, 1);
            EXPECT_EQ(session.Texte(), c.texte_apres);

            // The device plays again: the next key is taken and heard, no end of text.
            session.plateforme.wave.*r.echec = 0;
            session.editeur->Zone().Definir_limite(std::nullopt);
            session.Taper("b");
            session.Laisser_finir();
            const Lignes entendu = session.Entendu();
            EXPECT_NE(std::ranges::find(entendu, "B.PHO"), entendu.end());
            EXPECT_EQ(std::ranges::find(entendu, "FIN_DU_TEXTE.PHO"), entendu.end());
            EXPECT_EQ(session.Boites().size(), boites);
        }
    }
}

} // namespace
} // namespace okavire
