// What the timer does once the clips have ended: the end of the text, the reading under
// the caret, and the release of every clip's opening.
#include <gtest/gtest.h>

#include <functional>

#include "support/session.h"

namespace okavire {
namespace {

using support::Session;
using Lignes = std::vector<std::string>;

// Expected where the reading meets the end of the text or a character such as "#". It is still a
// clip that gets played, so a list holding it differs from an empty list, where nothing is played
// at all.
const std::string silence = "\x80";

// Keeps clips and dropped keys in one list, so that the reading test can check that the drops come
// after the clips.
Lignes Clips_et_touches_retirees(const Session& session) {
    Lignes lignes;
    for (const auto& ligne : session.Journal()) {
        if (ligne.starts_with("play ") || ligne.starts_with("drop key ")) {
            lignes.push_back(ligne);
        }
    }
    return lignes;
}

// What decides is the text's length before and after the character, not whether the zone took it:
// replacing "x" in "xy" gives "ay", still 2 long, so the end of the text is heard although the
// letter went in. Keys that type no character, and Backspace even on an empty text, do not bring
// the clip.
TEST(ScenarioMinuterie, LaFinDuTexteSEntendQuandUnCaractereNAllongePasLeTexte) {
    struct Cas {
        const char* nom;
        std::function<void(Session&)> geste;
        std::string texte_apres;
        Lignes entendu;
    };
    const Cas cas[] = {
        {"une lettre à la fin", [](Session& s) { s.Taper("a"); }, "xya", {"A.PHO"}},
        {"la zone refuse le texte",
         [](Session& s) {
             s.editeur->Zone().Definir_limite(2);
             s.Taper("a");
         },
         "xy",
         {"A.PHO", "FIN_DU_TEXTE.PHO"}},
        {"un caractère sélectionné est remplacé",
         [](Session& s) {
             s.editeur->Zone().Selectionner(0, 1);
             s.Taper("a");
         },
         "ay",
         {"A.PHO", "FIN_DU_TEXTE.PHO"}},
        {"Entrée dans une zone pleine",
         [](Session& s) {
             // Enter adds CR LF, two characters: 2 + 2 passes the limit of 3, and the text stays
             // "xy" with no lone CR added.
             s.editeur->Zone().Definir_limite(3);
             s.Taper("\r");
         },
         "xy",
         {"LIGNE.PHO", "FIN_DU_TEXTE.PHO"}},
        {"vite, seule la dernière lettre compte: refusée",
         [](Session& s) {
             // The limit leaves room for one letter: "a" brings the text from 2 to 3, then "b" is
             // refused, and that last result brings the end-of-text clip.
             s.editeur->Zone().Definir_limite(3);
             s.Taper("ab");
         },
         "xya",
         {"A.PHO", "B.PHO", "FIN_DU_TEXTE.PHO"}},
        {"vite, seule la dernière lettre compte: acceptée",
         [](Session& s) {
             // The reverse order: "a" replaces "x" and leaves the length at 2, then "b" brings it
             // to 3. The growth at the last letter cancels what the first one would have
             // announced.
             s.editeur->Zone().Selectionner(0, 1);
             s.Taper("ab");
         },
         "aby",
         {"A.PHO", "B.PHO"}},
        {"retour arrière sur un texte vide",
         [](Session& s) {
             s.editeur->Zone().Remplacer_texte(U"");
             s.Taper("\b");
         },
         "",
         {"CORRECTION.PHO"}},
        {"touche de fonction",
         [](Session& s) { s.Appuyer(touche::Fonction(7)); },
         "xy",
         {"F7.PHO"}},
        {"flèche au bout du texte",
         [](Session& s) { s.Appuyer(touche::droite); },
         "xy",
         {"FL_DROIT.PHO"}},
        {"échappement", [](Session& s) { s.Taper("\x1b"); }, "xy", {"ECHAP.PHO"}},
        {"caractère muet", [](Session& s) { s.Taper("#"); }, "xy", {}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Session session;
        session.Demarrer();
        session.editeur->Zone().Remplacer_texte(U"xy");
        session.editeur->Zone().Placer_curseur(2);

        c.geste(session);
        // The end-of-text clip is started by a later tick, not by the key itself, so the clips
        // must be run out before anything is compared.
        session.Laisser_finir();

        EXPECT_EQ(session.Texte(), c.texte_apres);
        EXPECT_EQ(session.Entendu(), c.entendu);
        EXPECT_FALSE(session.editeur->Parole().Travail_en_attente());
    }
}

TEST(ScenarioMinuterie, LaFinDuTexteAttendQueLeClipDeLaLettreSoitFini) {
    Session session;
    session.Demarrer();
    session.editeur->Zone().Definir_limite(0);
    session.Taper("a");

    // Ticks alone do not move the simulated device on, so the letter's clip is still playing after
    // five of them and the end of the text has to wait.
    session.Tic(5);
    EXPECT_EQ(session.Entendu(), Lignes{"A.PHO"});
    EXPECT_TRUE(session.editeur->Parole().Travail_en_attente());

    // "A.PHO" is five samples long: it has ended after 1 ms.
    session.plateforme.wave.Avancer(1);
    session.Tic();
    EXPECT_EQ(session.Entendu(), (Lignes{"A.PHO", "FIN_DU_TEXTE.PHO"}));
}

// Reading mode over "Ab", a line break and "é": each step is one key, then the time for
// every clip to end.
TEST(ScenarioMinuterie, LaLectureDitLeCaractereSousLeCurseurEtLesChangementsDeCasse) {
    // The steps share one session and depend on their order: each starts from the caret and the
    // announced case that the step before left. In "Ab", CR LF, "é", the places are A 0, b 1, CR
    // 2, LF 3, é 4 and the end 5, so Right goes from 2 to 4 in one move.
    struct Pas {
        const char* nom;
        std::uint16_t touche;
        std::size_t curseur;
        Lignes entendu;
        std::string legende;
    };
    // Each case change is heard once, at the letter that makes it.
    const Pas pas[] = {
        {"b, minuscules supposées au départ", touche::droite, 1, {"B.PHO"}, "b"},
        {"A, les majuscules s'annoncent", touche::gauche, 0, {"A.PHO", "MAJUSCULES.PHO"}, "A"},
        {"A encore, rien de plus", touche::debut, 0, {"A.PHO"}, "A"},
        {"b, les minuscules s'annoncent", touche::droite, 1, {"B.PHO", "MINUSCULES.PHO"}, "b"},
        {"fin de la ligne: le saut de ligne", touche::fin, 2, {"LIGNE.PHO"}, "b"},
        {"é en minuscule, sans annonce", touche::droite, 4, {"E_AIGU.PHO"}, "é"},
        {"la fin du texte: le silence", touche::droite, 5, {silence}, "é"},
    };
    Session session;
    session.Demarrer();
    session.editeur->Zone().Remplacer_texte(U"Ab\r\n\xe9");
    session.Appuyer(touche::Fonction(8));
    session.Laisser_finir();

    for (const Pas& p : pas) {
        SCOPED_TRACE(p.nom);
        session.Oublier();
        session.plateforme.fenetre.touches_en_attente = {"x", "y"};

        session.Appuyer(p.touche);
        EXPECT_TRUE(session.editeur->Parole().Lecture_demandee());
        session.Laisser_finir();

        EXPECT_EQ(session.editeur->Zone().Position_curseur(), p.curseur);
        EXPECT_EQ(session.Entendu(), p.entendu);
        // A line break or the end of the text has no caption of its own here: the last letter read
        // stays shown, "b" at place 2 and "é" at place 5.
        EXPECT_EQ(session.Gros_caractere(), p.legende);
        // The keys typed meanwhile are dropped once the reading has been started.
        Lignes attendu;
        for (const auto& clip : p.entendu) {
            attendu.push_back("play " + clip);
        }
        // The drops come after every clip of the step, the case announcement included.
        attendu.insert(attendu.end(), {"drop key x", "drop key y"});
        EXPECT_EQ(Clips_et_touches_retirees(session), attendu);
    }
}

// With a selection, the reading starts from its lower end, whichever way it was made.
TEST(ScenarioMinuterie, LaLectureDUneSelectionPartDeSonDebut) {
    struct Cas {
        const char* nom;
        std::size_t curseur;
        std::uint16_t touche;
        Lignes entendu;
    };
    // In "abc", Shift+Right from 0 leaves the caret at 1 but must read "A", not "B". Shift+Left
    // from 3 selects 2 to 3 and reads "C".
    const Cas cas[] = {
        {"Maj+Droite depuis le début", 0, touche::droite, {"A.PHO"}},
        {"Maj+Gauche depuis la fin", 3, touche::gauche, {"C.PHO"}},
        {"Maj+Fin depuis b", 1, touche::fin, {"B.PHO"}},
        {"Maj+Début depuis c", 2, touche::debut, {"A.PHO"}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Session session;
        session.Demarrer();
        session.editeur->Zone().Remplacer_texte(U"abc");
        session.editeur->Zone().Placer_curseur(c.curseur);
        session.Appuyer(touche::Fonction(8));
        session.Laisser_finir();
        session.Oublier();

        session.Appuyer(c.touche, {.shift = true});
        session.Laisser_finir();

        EXPECT_EQ(session.Entendu(), c.entendu);
    }
}

TEST(ScenarioMinuterie, LaLectureAttendLaFinDuClipEnCoursEtLitLeCurseurDeCeMoment) {
    Session session;
    session.Demarrer();
    session.editeur->Zone().Remplacer_texte(U"Ab\r\nc");
    session.Appuyer(touche::Fonction(8));
    // Two arrows while "F8.PHO" still plays.
    session.Appuyer(touche::droite);
    session.Tic(3);
    EXPECT_EQ(session.Entendu(), Lignes{"F8.PHO"});
    EXPECT_TRUE(session.editeur->Parole().Lecture_demandee());
    session.Appuyer(touche::droite);
    // Back to the standard mode before the reading: it is made all the same.
    session.Appuyer(touche::Fonction(7));

    session.Laisser_finir();
    // The two arrows bring the caret from 0 to 2, on the CR LF, and share one reading: "LIGNE.PHO"
    // is heard and "B.PHO" never is. F7's clip comes first because the reading waits for the clips
    // to end.
    EXPECT_EQ(session.Entendu(), (Lignes{"F8.PHO", "F7.PHO", "LIGNE.PHO"}));
    EXPECT_FALSE(session.editeur->Parole().Lecture_demandee());
}

TEST(ScenarioMinuterie, LesCaracteresSansClipSeLisentEnSilenceSaufLOctet255) {
    struct Cas {
        const char* nom;
        std::string texte;
        Lignes entendu;
        std::string legende;
        bool touches_retirees;
    };
    const Cas cas[] = {
        {"texte vide", "", {silence}, " ", true},
        {"dièse", "#", {silence}, "#", true},
        {"tabulation", "\t", {"F9.PHO"}, " ", true},
        {"LF seul, un saut de ligne comme CR LF", "\n", {"LIGNE.PHO"}, " ", true},
        {"ÿ", "\xff", {}, " ", false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Session session;
        session.Demarrer();
        session.editeur->Zone().Remplacer_texte(Depuis_cp1252(c.texte));
        session.Appuyer(touche::Fonction(8));
        session.Laisser_finir();
        session.Oublier();
        session.plateforme.fenetre.touches_en_attente = {"x"};

        // Home leaves the caret at 0, where it already is, yet still asks for a reading.
        session.Appuyer(touche::debut);
        session.Laisser_finir();

        EXPECT_EQ(session.Entendu(), c.entendu);
        EXPECT_EQ(session.Gros_caractere(), c.legende);
        // With "ÿ" no clip is started and the waiting key stays in the queue; the other cases drop
        // it, even those that read only the silence. The request itself is over in both.
        EXPECT_EQ(session.plateforme.fenetre.touches_en_attente.empty(), c.touches_retirees);
        EXPECT_FALSE(session.editeur->Parole().Lecture_demandee());
        // The case announced is still the lower one: a small letter read next is not
        // announced as such.
        session.editeur->Zone().Remplacer_texte(U"b");
        session.Oublier();
        session.Appuyer(touche::debut);
        session.Laisser_finir();
        EXPECT_EQ(session.Entendu(), Lignes{"B.PHO"});
    }
}

TEST(ScenarioMinuterie, ChaqueOuvertureEstRelacheeUneFoisSonClipFini) {
    Session session;
    session.Demarrer();
    // Keys faster than their clips: each one opens the device while the others play.
    session.Taper("Bonjour, le monde!");
    session.Appuyer(touche::Fonction(12));
    // The device does not move on during these ticks, so no clip can end and the openings add up.
    session.Tic(3);
    EXPECT_FALSE(session.editeur->Son().Son_termine());
    EXPECT_GT(session.editeur->Son().Ouvertures_en_cours(), 1u);

    session.Laisser_finir();

    EXPECT_EQ(session.editeur->Son().Ouvertures_en_cours(), 0u);
    EXPECT_EQ(session.plateforme.wave.Ouvertures_non_fermees(), 0u);
    EXPECT_TRUE(session.editeur->Son().Son_termine());
    // Each clip was heard to its end, and each opening closed once.
    EXPECT_EQ(session.plateforme.wave.tampons_coupes, 0u);
    // Equal counts of "wave open ", "wave close " and "play " entries mean one opening and one
    // closing for each clip; an opening left over or closed twice would upset them.
    EXPECT_EQ(session.plateforme.journal.Filtrer("wave open ").size(),
              session.plateforme.journal.Filtrer("wave close ").size());
    EXPECT_EQ(session.plateforme.journal.Filtrer("play ").size(),
              session.plateforme.journal.Filtrer("wave close ").size());
    EXPECT_EQ(session.Boites(), Lignes{});
}

} // namespace
} // namespace okavire
