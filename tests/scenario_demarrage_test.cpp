// A user's session from the window's first activation to the third Escape.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/codage/cp1252.h"
#include "simulation/mixer_simule.h"
#include "support/session.h"

namespace okavire {
namespace {

using support::Session;
using Lignes = std::vector<std::string>;
namespace carte = simulation::carte_typique;

// The order of the entries is part of what is tested, since Etapes_identite builds its expected
// journal from it. The strings are the names that the journal uses for the labels.
const std::pair<Etiquette, const char*> etiquettes_identite[] = {
    {Etiquette::nom_du_produit, "Nom_du_produit"},
    {Etiquette::auteur, "Auteur"},
    {Etiquette::utilisateur, "Utilisateur"}};

// The captions and their repaints, each label in turn, as the journal tells them.
Lignes Etapes_identite(const Session& session) {
    // The captions are read back from the simulated labels, so a comparison with this list checks
    // the order and the names, not the wording.
    Lignes etapes;
    for (const auto& [etiquette, nom] : etiquettes_identite) {
        etapes.push_back(std::string("caption ") + nom + " " +
                         session.plateforme.etiquettes.Legende(etiquette));
        etapes.push_back(std::string("repaint ") + nom);
    }
    return etapes;
}

// The first list is taken by value, so it can be extended and returned without changing the
// caller's.
Lignes Suivi_de(Lignes debut, const Lignes& suite) {
    debut.insert(debut.end(), suite.begin(), suite.end());
    return debut;
}

TEST(ScenarioDemarrage, LesEtapesSeSuiventDansLOrdre) {
    Session session;
    session.Monter_carte_typique();
    // Harmless failures make the card check and the loading of the voice show in the journal
    // where they happen: the query of the input device, the first clip and the stem file.
    session.plateforme.wave.echec_capacites_entree = 11;
    std::filesystem::remove("RIEN.PHO");
    std::filesystem::remove("FICHIER.FIC");
    // The calibration of the waits is the first to read the clock.
    auto& horloge = session.plateforme.horloge;
    // The hook notes the first reading alone, as one mark is enough to place the calibration in
    // the journal. The flag lives in the closure, which is why the lambda is mutable.
    horloge.lecture = [&horloge, &journal = session.plateforme.journal, lue = false]() mutable {
        if (!lue) {
            journal.Noter("clock read");
            lue = true;
        }
        // The clock still moves on by one step at each reading, and the value returned is the one
        // after the step: from 100 with a step of 5, the readings are 105, then 110.
        return horloge.maintenant += horloge.pas;
    };

    session.Demarrer(true);

    // The identity captions come before the card check, so they show even when the card is
    // refused. The mixer and the screensaver are touched after that check, then the clips are
    // loaded, then the stem.
    EXPECT_EQ(session.Deroulement(),
              Suivi_de(Etapes_identite(session),
                       {"clock read", "box Erreur sur détermination des capacités d'entrée.",
                        "mixer", "screensaver read", "screensaver off", "tone 1000 1000",
                        "box Impossible d'ouvrir le fichier RIEN.PHO en lecture.", "tone 1000 1000",
                        "box Impossible d'ouvrir le fichier FICHIER.FIC en lecture.", "text focus",
                        "text focus"}));
    // The speech level first, then at once the loudest step.
    EXPECT_EQ(session.plateforme.journal.Filtrer("mixer set 11 "),
              (Lignes{"mixer set 11 13107 13107", "mixer set 11 65535 65535"}));
    EXPECT_EQ(session.editeur->Mantisse(), "");
    EXPECT_EQ(session.Entendu(), Lignes{});
}

// The state that start-up gives, whatever the volume step held before it (a blank).
TEST(ScenarioDemarrage, LEtatDeDepart) {
    Session session;
    session.Monter_carte_typique();
    // The stem file exists here, so start-up has no message to give. Its line end is kept on
    // purpose: the stem expected below is the file's content, untrimmed.
    support::Ecrire_octets("FICHIER.FIC", "NOTES\r\n");
    const Editeur& editeur = *session.editeur;
    EXPECT_EQ(editeur.Niveau_son(), ' ');

    session.Demarrer(true);

    EXPECT_EQ(session.Boites(), Lignes{});
    EXPECT_TRUE(editeur.Carte_presente());
    EXPECT_EQ(editeur.Niveau_son(), 1);
    EXPECT_EQ(editeur.Parole().Mode(), Mode_lecture::standard);
    EXPECT_FALSE(editeur.Parole().Lecture_demandee());
    EXPECT_EQ(editeur.Mantisse(), "NOTES\r\n");
    EXPECT_TRUE(editeur.Son().Son_termine());
    EXPECT_TRUE(editeur.Parole().File_vide());
    // The editor remembers that the screensaver was on although it has just turned it off; the end
    // of the session relies on this to put it back.
    EXPECT_TRUE(editeur.Ecran_veille_au_depart());
    EXPECT_FALSE(session.plateforme.ecran_veille.actif);
    // The clip's loaded content is its own file name, which is how the tests can tell from the
    // sound played which clip was heard.
    EXPECT_EQ(editeur.Voix().Son(Clip::son), "SON.PHO");
    EXPECT_EQ(session.plateforme.mixer.Valeurs(carte::volume_hp),
              (std::vector<std::uint32_t>{65535, 65535}));
    // Shift is spoken, and the capitals lock is off: Caps Lock is spoken too.
    session.Oublier();
    session.Appuyer(touche::shift);
    session.Laisser_finir();
    session.Appuyer(touche::verrou_majuscules);
    session.Laisser_finir();
    EXPECT_EQ(session.Entendu(), (Lignes{"SHIFT.PHO", "MAJUSCULES.PHO"}));

    // A later activation of the window changes nothing.
    session.Oublier();
    // Start-up runs once per editor: a second call returns without a trace in the journal, so the
    // settings saved from the card are not taken again.
    session.editeur->Demarrer();
    EXPECT_EQ(session.Journal(), Lignes{});
}

TEST(ScenarioDemarrage, UnClipManquantEstSignaleUneFoisEtLeRestePorte) {
    Session session;
    session.Monter_carte_typique();
    // The clip must go after the session has been set up and before start-up, which is when the
    // clips are loaded.
    std::filesystem::remove("Q.PHO");

    session.Demarrer(true);
    EXPECT_EQ(session.plateforme.journal.Filtrer("tone "), Lignes{"tone 1000 1000"});
    EXPECT_EQ(session.Boites(), Lignes{"box Impossible d'ouvrir le fichier Q.PHO en lecture."});

    session.Oublier();
    // The missing clip is put between two good ones: "q" is typed and makes no sound, and "r" is
    // still heard, so an empty clip does not hold up the queue.
    session.Taper("pqr");
    session.Laisser_finir();
    EXPECT_EQ(session.Entendu(), (Lignes{"P.PHO", "R.PHO"}));
    EXPECT_EQ(session.Texte(), "pqr");
    EXPECT_TRUE(session.editeur->Son().Son_termine());
}

TEST(ScenarioDemarrage, UneCarteRefuseeArreteToutSansRienChanger) {
    struct Cas {
        const char* nom;
        std::uint32_t entrees;
        std::uint32_t formats;
        const char* message;
    };
    // Each case spoils one condition and leaves the other good: no input with the right output
    // format, then one input with a format mask that lacks the needed one. The message thus tells
    // which check refused the card.
    const Cas cas[] = {
        {"sans entrée", 0, format_11025_mono_8_bits,
         "box Fonctionnement impossible car il n'y a pas de carte son."},
        {"sans le format des clips", 1, 0x2,
         "box Fonctionnement impossible car le format minimum requis pour la carte son n'est "
         "pas disponible."},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Session session;
        session.Monter_carte_typique();
        session.plateforme.wave.entrees = c.entrees;
        session.plateforme.wave.formats_sorties = {c.formats};

        session.Demarrer(true);

        // Nothing stands between the captions and the refusal: no mixer or screensaver line, then
        // the window closes. The tone lasts 300 here, against 1000 for a file that cannot be
        // opened.
        EXPECT_EQ(session.Deroulement(),
                  Suivi_de(Etapes_identite(session), {"tone 1000 300", c.message, "window close"}));
        EXPECT_FALSE(session.editeur->Carte_presente());
        EXPECT_TRUE(session.plateforme.fenetre.fermee);
        // The screensaver and the volume of 40000 are as they were before start-up, so a refused
        // card leaves nothing to put back.
        EXPECT_TRUE(session.plateforme.ecran_veille.actif);
        EXPECT_EQ(session.plateforme.mixer.Valeurs(carte::volume_hp),
                  (std::vector<std::uint32_t>{40000, 40000}));
        // No clip file was read.
        EXPECT_EQ(session.editeur->Voix().Son(Clip::lettre_a), "");
        EXPECT_EQ(session.editeur->Mantisse(), "");
    }
}

TEST(ScenarioDemarrage, LesTroisLegendesDIdentiteOntSoixanteDixCaracteres) {
    Session premiere;
    premiere.Demarrer(true);
    // A second session is started to show that the captions do not vary from one start to the
    // next.
    Session seconde;
    seconde.Demarrer(true);

    // Three labels with a caption and a repaint each make the first six lines. Both calls to
    // Journal must give the same container, or the iterators would not form a range.
    EXPECT_EQ(Lignes(premiere.Journal().begin(), premiere.Journal().begin() + 6),
              Etapes_identite(premiere));
    for (const auto& [etiquette, nom] : etiquettes_identite) {
        const std::string& legende = premiere.plateforme.etiquettes.Legende(etiquette);
        // The length is counted in characters after decoding: an accented letter such as "é" takes
        // two bytes in UTF-8, so the size of the string itself could exceed 70.
        EXPECT_EQ(Depuis_utf8(legende).size(), 70u) << nom << ": " << legende;
        EXPECT_EQ(legende, seconde.plateforme.etiquettes.Legende(etiquette));
    }
}

TEST(ScenarioDemarrage, LeTroisiemeEchapRemetToutEnPlaceEtFerme) {
    for (const bool veille_active : {true, false}) {
        SCOPED_TRACE(veille_active ? "économiseur actif au départ" : "économiseur inactif");
        Session session;
        session.Monter_carte_typique();
        // The state must be set before start-up, which reads it and turns the screensaver off only
        // if it was on.
        session.plateforme.ecran_veille.actif = veille_active;
        session.Demarrer(true);
        const Lignes ecrans = veille_active ? Lignes{"screensaver read", "screensaver off"}
                                            : Lignes{"screensaver read"};
        EXPECT_EQ(session.plateforme.journal.Filtrer("screensaver "), ecrans);
        EXPECT_FALSE(session.plateforme.ecran_veille.actif);

        // A reading asked for just before is dropped with the rest.
        session.Appuyer(touche::Fonction(8));
        session.Appuyer(touche::droite);
        // The first two Escapes are typed before the journal is cleared, so that what is compared
        // below comes from the third alone.
        session.Taper("\x1b\x1b");
        session.Oublier();
        session.Taper("\x1b");

        // The order matters at the end too: the timer stops before the settings are put back, and
        // the window closes last, once the mixer has its old values.
        Lignes attendu = {"play ABANDON.PHO", "timer off", "window repaint"};
        if (veille_active) {
            attendu.push_back("screensaver on");
        }
        attendu.insert(attendu.end(), {"mixer", "window close"});
        EXPECT_EQ(session.Deroulement(), attendu);
        EXPECT_EQ(session.plateforme.ecran_veille.actif, veille_active);
        EXPECT_FALSE(session.plateforme.minuterie.active);
        EXPECT_FALSE(session.editeur->Parole().Lecture_demandee());
        EXPECT_EQ(session.editeur->Echappements(), 0);
        EXPECT_EQ(session.Texte(), "");
        auto& mixer = session.plateforme.mixer;
        // These are the card's values from before start-up, which had raised the volume to 65535;
        // the mute switch, bass and treble are checked as well as the volume.
        EXPECT_EQ(mixer.Valeurs(carte::volume_hp), (std::vector<std::uint32_t>{40000, 40000}));
        EXPECT_EQ(mixer.Valeurs(carte::muet_hp), std::vector<std::uint32_t>{1});
        EXPECT_EQ(mixer.Valeurs(carte::basses), std::vector<std::uint32_t>{30000});
        EXPECT_EQ(mixer.Valeurs(carte::aigus), std::vector<std::uint32_t>{20000});
    }
}

TEST(ScenarioDemarrage, UneFinParUnAutreCheminRemetToutEnPlaceUneSeuleFois) {
    Session session;
    session.Monter_carte_typique();
    session.editeur->Terminer(); // before start-up: nothing to put back
    EXPECT_TRUE(session.Journal().empty());
    session.Demarrer();
    session.Taper("abc");
    session.Oublier();

    session.editeur->Terminer();
    session.editeur->Terminer();

    // Ending this way puts back the same settings as the third Escape, but plays no "ABANDON.PHO"
    // and neither repaints nor closes the window. The second call adds nothing to the list.
    EXPECT_EQ(session.Deroulement(), (Lignes{"timer off", "screensaver on", "mixer"}));
    EXPECT_TRUE(session.plateforme.ecran_veille.actif);
    EXPECT_EQ(session.plateforme.mixer.Valeurs(carte::volume_hp),
              (std::vector<std::uint32_t>{40000, 40000}));
    // The text stays in the editor and is not saved on the way out: no "TEXTE.TXT" appears.
    EXPECT_EQ(session.Texte(), "abc");
    EXPECT_FALSE(std::filesystem::exists("TEXTE.TXT"));
}

TEST(ScenarioDemarrage, UneFinParUnAutreCheminApresLeTroisiemeEchapNeRefaitRien) {
    Session session;
    session.Monter_carte_typique();
    session.Demarrer();
    // The third Escape has already put the settings back, so the later Terminer finds nothing to
    // do; a second restoration would show in the cleared journal.
    session.Taper("\x1b\x1b\x1b");
    session.Oublier();
    session.editeur->Terminer();
    EXPECT_TRUE(session.Journal().empty());
}

} // namespace
} // namespace okavire
