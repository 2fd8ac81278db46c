// The function keys on the text files, the volume key and Alt, as a user would press them.
#include <gtest/gtest.h>

#include <filesystem>

#include "simulation/mixer_simule.h"
#include "support/session.h"

namespace okavire {
namespace {

using support::Ecrire_octets;
using support::Lire_octets;
using support::Session;
using Lignes = std::vector<std::string>;

// A started session whose text area holds `texte`, typed by the user.
void Demarrer_avec(Session& session, const std::string& texte) {
    // The call to Oublier must come last: it drops what start-up and typing put in the journal, so
    // that a test's expected lists begin with the first key it presses. Laisser_finir before it
    // lets the typed letters' clips end, so none is heard later.
    session.Demarrer();
    session.Taper(texte);
    session.Laisser_finir();
    session.Oublier();
}

// Two Escapes empty the text area, so the new text replaces the old one instead of following it. A
// third in a row would close the window and end the session, so the count must stay at two.
void Effacer_et_taper(Session& session, const std::string& texte) {
    session.Taper("\x1b\x1b");
    session.Taper(texte);
    session.Laisser_finir();
}

TEST(ScenarioCommandes, F2GardeDeuxVersionsQueF3EtF4Rechargent) {
    Session session;
    Ecrire_octets("TEXTE.TXT", "ancien");
    Demarrer_avec(session, "un");

    // F2 first moves the saved text to ".PAS", then writes the text area to ".TXT". Here "ancien"
    // moves over and "un" takes its place; the other order would leave "un" in both files and lose
    // "ancien".
    session.Appuyer(touche::Fonction(2));
    EXPECT_EQ(Lire_octets("TEXTE.TXT"), "un");
    EXPECT_EQ(Lire_octets("TEXTE.PAS"), "ancien");

    Effacer_et_taper(session, "deux");
    session.Appuyer(touche::Fonction(2));
    EXPECT_EQ(Lire_octets("TEXTE.TXT"), "deux");
    EXPECT_EQ(Lire_octets("TEXTE.PAS"), "un");

    // F4 reloads the older text and F3 the newer one. F3 comes second so that "deux" is back in
    // the text area for the saves below.
    session.Appuyer(touche::Fonction(4));
    EXPECT_EQ(session.Texte(), "un");
    session.Appuyer(touche::Fonction(3));
    EXPECT_EQ(session.Texte(), "deux");

    // Two saves of an unchanged text push the older one out: the first already moves "deux" over
    // "un" in ".PAS", and the second leaves both files equal.
    session.Appuyer(touche::Fonction(2));
    session.Appuyer(touche::Fonction(2));
    EXPECT_EQ(Lire_octets("TEXTE.TXT"), "deux");
    EXPECT_EQ(Lire_octets("TEXTE.PAS"), "deux");

    session.Laisser_finir();
    EXPECT_EQ(session.Boites(), Lignes{});
    // The two repaints belong to F4 and F3, which replace the text; the four saves add none.
    EXPECT_EQ(session.plateforme.journal.Filtrer("text repaint"),
              (Lignes{"text repaint", "text repaint"}));
    // The copy gives both iterators below the same list. Just its last four clips are compared,
    // because those of the Escapes and of the typed "deux" come earlier.
    const Lignes entendu = session.Entendu();
    EXPECT_EQ(Lignes(entendu.end() - 4, entendu.end()),
              (Lignes{"F4.PHO", "F3.PHO", "F2.PHO", "F2.PHO"}));
    EXPECT_EQ(session.Gros_caractere(), " ");
}

TEST(ScenarioCommandes, F2SansTexteSauveSignaleLaLectureEtSauveQuandMeme) {
    Session session;
    Demarrer_avec(session, "premier");

    session.Appuyer(touche::Fonction(2));

    // The failed reading is told before the key's clip plays, and no message about writing
    // follows: the save goes on after the failure.
    EXPECT_EQ(session.Deroulement(),
              (Lignes{"tone 1000 1000", "box Impossible d'ouvrir le fichier TEXTE.TXT en lecture.",
                      "caption gros_caractere  ", "repaint gros_caractere", "play F2.PHO"}));
    // The text that could not be read counts as empty, so ".PAS" receives nothing while ".TXT"
    // still receives the new text.
    EXPECT_EQ(Lire_octets("TEXTE.PAS"), "");
    EXPECT_EQ(Lire_octets("TEXTE.TXT"), "premier");
}

TEST(ScenarioCommandes, F10ChangeLaMantisseEtF2SauveSousLeNouveauNom) {
    Session session;
    Ecrire_octets("NOTES.PAS", "garde");
    Demarrer_avec(session, "NOTES");

    session.Appuyer(touche::Fonction(10));
    // F10 takes the whole text area as the stem and stores it without a line end. It makes the
    // absent "NOTES.TXT" empty but does not truncate the "NOTES.PAS" that is already there.
    EXPECT_EQ(Lire_octets("FICHIER.FIC"), "NOTES");
    EXPECT_EQ(Lire_octets("NOTES.TXT"), "");
    EXPECT_EQ(Lire_octets("NOTES.PAS"), "garde");
    EXPECT_EQ(session.editeur->Mantisse(), "NOTES");
    EXPECT_EQ(session.Texte(), "NOTES");

    Effacer_et_taper(session, "contenu");
    session.Appuyer(touche::Fonction(2));
    EXPECT_EQ(Lire_octets("NOTES.TXT"), "contenu");
    // The empty "NOTES.TXT" that F10 made is what F2 moves to ".PAS", so "garde" is lost at this
    // save and not at F10. Because that file exists, there is no message about reading either.
    EXPECT_EQ(Lire_octets("NOTES.PAS"), "");
    EXPECT_FALSE(std::filesystem::exists("TEXTE.TXT"));
    EXPECT_EQ(session.Boites(), Lignes{});
}

TEST(ScenarioCommandes, F10SurUnTexteVideDonneUneMantisseVide) {
    Session session;
    Demarrer_avec(session, "");

    // An empty stem is accepted like another: the file names are then the bare extensions, ".TXT"
    // and ".PAS", and the F2 below saves under them.
    session.Appuyer(touche::Fonction(10));
    EXPECT_EQ(Lire_octets("FICHIER.FIC"), "");
    EXPECT_EQ(session.editeur->Mantisse(), "");
    EXPECT_EQ(Lire_octets(".TXT"), "");
    EXPECT_EQ(Lire_octets(".PAS"), "");

    session.Taper("vide");
    session.Appuyer(touche::Fonction(2));
    EXPECT_EQ(Lire_octets(".TXT"), "vide");
    EXPECT_EQ(session.Boites(), Lignes{});
}

TEST(ScenarioCommandes, F10PrendLaMantisseMemeQuandSesFichiersNePeuventEtreCrees) {
    Session session;
    Demarrer_avec(session, "absent/NOTES");

    session.Appuyer(touche::Fonction(10));

    // The stem is stored and taken although neither of its files can be made, since the folder
    // "absent" does not exist. A failure on ".TXT" does not stop the try on ".PAS".
    EXPECT_EQ(Lire_octets("FICHIER.FIC"), "absent/NOTES");
    EXPECT_EQ(session.editeur->Mantisse(), "absent/NOTES");
    EXPECT_EQ(session.Boites(),
              (Lignes{"box Impossible d'ouvrir le fichier absent/NOTES.TXT en écriture.",
                      "box Impossible d'ouvrir le fichier absent/NOTES.PAS en écriture."}));
    EXPECT_EQ(session.Entendu(), Lignes{"F10.PHO"});
}

TEST(ScenarioCommandes, F9ApresF10AjouteLaMantisseAuTexte) {
    Session session;
    Demarrer_avec(session, "NOTES");

    session.Appuyer(touche::Fonction(10));
    session.Appuyer(touche::Fonction(9));

    // F10 leaves the text in place, so F9 adds the stem "NOTES" to a text that already reads
    // "NOTES".
    EXPECT_EQ(session.Texte(), "NOTESNOTES");
    EXPECT_EQ(session.editeur->Mantisse(), "NOTES");
    EXPECT_EQ(session.Entendu(), (Lignes{"F10.PHO", "F9.PHO"}));
}

TEST(ScenarioCommandes, F5EcritLesDeuxFichiersDeLaDisquette) {
    Session session;
    // A colon is an ordinary character in a POSIX file name, so a plain folder called "A:" serves
    // as the diskette.
    std::filesystem::create_directory("A:");
    Demarrer_avec(session, "copie");

    session.Appuyer(touche::Fonction(5));

    // Unlike F2, F5 moves no older text: both files receive the current one, and the absence of a
    // previous "A:/TEXTE.TXT" brings no message.
    EXPECT_EQ(Lire_octets("A:/TEXTE.TXT"), "copie");
    EXPECT_EQ(Lire_octets("A:/TEXTE.PAS"), "copie");
    EXPECT_EQ(session.Texte(), "copie");
    EXPECT_EQ(session.Boites(), Lignes{});
    EXPECT_EQ(session.Entendu(), Lignes{"F5.PHO"});
}

TEST(ScenarioCommandes, F6AjouteLeTexteDeLaDisquette) {
    Session session;
    std::filesystem::create_directory("A:");
    Ecrire_octets("A:/TEXTE.TXT", "\r\nsuite");
    Demarrer_avec(session, "abc");

    session.Appuyer(touche::Fonction(6));

    // F6 adds to the text where F1, F3 and F4 replace it. The file's leading line break is kept,
    // so "suite" starts a new line.
    EXPECT_EQ(session.Texte(), "abc\r\nsuite");
    EXPECT_EQ(session.Deroulement(), (Lignes{"text repaint", "caption gros_caractere  ",
                                             "repaint gros_caractere", "play F6.PHO"}));
}

TEST(ScenarioCommandes, UnChargementSansFichierSignaleLeNomEtParleQuandMeme) {
    struct Cas {
        int touche;
        const char* fichier;
        std::string texte_apres;
    };
    // A failed load still empties the text for the keys that replace it (1, 3 and 4), while F6,
    // which adds to it, leaves "abc" as it was.
    const Cas cas[] = {
        {1, "AIDE.TXT", ""},
        {3, "TEXTE.TXT", ""},
        {4, "TEXTE.PAS", ""},
        {6, "A:/TEXTE.TXT", "abc"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.fichier);
        Session session;
        // The session's folder comes with a help text, which must go for F1 to fail; for the other
        // keys its removal has no effect.
        std::filesystem::remove("AIDE.TXT");
        Demarrer_avec(session, "abc");

        session.Appuyer(touche::Fonction(c.touche));

        EXPECT_EQ(session.Texte(), c.texte_apres);
        EXPECT_EQ(
            session.Deroulement(),
            (Lignes{"tone 1000 1000",
                    std::string("box Impossible d'ouvrir le fichier ") + c.fichier + " en lecture.",
                    "text repaint", "caption gros_caractere  ", "repaint gros_caractere",
                    "play F" + std::to_string(c.touche) + ".PHO"}));
    }
}

TEST(ScenarioCommandes, F1ChargeLAideSansChangerDeMode) {
    Session session;
    Demarrer_avec(session, "brouillon");
    // F8 sets the reading mode first, so that the mode expected after F1 differs from the one
    // start-up gives.
    session.Appuyer(touche::Fonction(8));

    session.Appuyer(touche::Fonction(1));

    EXPECT_EQ(session.Texte(), "Aide\r\nF1");
    EXPECT_EQ(session.editeur->Zone().Position_curseur(), 0u);
    EXPECT_EQ(session.editeur->Parole().Mode(), Mode_lecture::lecture);
    EXPECT_EQ(session.Entendu(), (Lignes{"F8.PHO", "F1.PHO"}));
}

TEST(ScenarioCommandes, LaToucheDeVolumeParcourtLesSixPasAvantDeParler) {
    namespace carte = simulation::carte_typique;
    // Entry i of both tables belongs to press i + 1. Start-up leaves step 1, so the first press
    // gives step 2 at 32767, the fifth step 6 at 5242, and the sixth wraps round to step 1 at
    // 65535.
    const std::uint32_t valeurs[] = {32767, 16383, 10485, 6553, 5242, 65535};
    const std::uint8_t pas[] = {2, 3, 4, 5, 6, 1};
    Session session;
    session.Monter_carte_typique();
    Demarrer_avec(session, "");

    for (std::size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(i + 1);
        session.Oublier();
        session.Appuyer(touche::volume);
        // The key's character, the "²", is not spoken and not typed.
        session.editeur->Caractere_recu(178);

        EXPECT_EQ(session.editeur->Niveau_son(), pas[i]);
        EXPECT_EQ(session.plateforme.mixer.Valeurs(carte::volume_hp),
                  (std::vector<std::uint32_t>{valeurs[i], valeurs[i]}));
        // The mixer is set before the clip plays, so the user hears "SON.PHO" at the level just
        // chosen.
        EXPECT_EQ(session.Deroulement(),
                  (Lignes{"mixer", "repaint gros_caractere", "play SON.PHO"}));
        session.Laisser_finir();
    }
    EXPECT_EQ(session.Texte(), "");
}

TEST(ScenarioCommandes, AltCoupeEtRendLaParoleDeShift) {
    Session session;
    Demarrer_avec(session, "");
    const std::uint16_t shift = 16;
    const std::uint16_t alt = 18;

    // Five presses give four clips: Shift speaks, Alt speaks and silences Shift, the next Shift is
    // mute, Alt speaks and gives the speech back, and the last Shift is heard.
    for (const std::uint16_t touche : {shift, alt, shift, alt, shift}) {
        session.Appuyer(touche);
        session.Laisser_finir();
    }

    EXPECT_EQ(session.Entendu(), (Lignes{"SHIFT.PHO", "ALT.PHO", "ALT.PHO", "SHIFT.PHO"}));
}

} // namespace
} // namespace okavire
