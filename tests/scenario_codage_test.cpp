// UTF-8 text files: read as their characters, written back by F2 and F5 in the encoding
// they came in; any other file is code page 1252, kept byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "support/session.h"

namespace okavire {
namespace {

using support::Ecrire_octets;
using support::Lire_octets;
using support::Session;
using Lignes = std::vector<std::string>;

const std::string marque = "\xEF\xBB\xBF";
const std::string ete_utf8 = "\xC3\xA9t\xC3\xA9";
const std::string ete_cp1252 = "\xE9t\xE9";
const std::string a_grave_utf8 = "\xC3\xA0";
const std::string a_grave_cp1252 = "\xE0";
const std::string silence = "\x80";

struct Pas_lecture {
    std::uint16_t touche;
    Lignes entendu;
    std::string legende;
};

// The file loaded with F3, then reading mode.
void Charger_en_lecture(Session& session, const std::string& octets) {
    Ecrire_octets("TEXTE.TXT", octets);
    session.Demarrer();
    session.Appuyer(touche::Fonction(3));
    session.Appuyer(touche::Fonction(8));
    session.Laisser_finir();
}

// Each key, then what it says and shows.
void Lire_pas_a_pas(Session& session, const std::vector<Pas_lecture>& pas) {
    for (const auto& p : pas) {
        SCOPED_TRACE(p.legende);
        session.Oublier();
        session.Appuyer(p.touche);
        session.Laisser_finir();
        EXPECT_EQ(session.Entendu(), p.entendu);
        EXPECT_EQ(session.Gros_caractere(), p.legende);
    }
}

// Reading mode over a UTF-8 "été" loaded with F3: each letter is heard and shown as itself.
TEST(ScenarioCodage, UnEteEnUtf8SeLitLettreParLettre) {
    Session session;
    Charger_en_lecture(session, ete_utf8);
    EXPECT_EQ(session.Texte(), ete_cp1252);
    Lire_pas_a_pas(session, {
                                {touche::debut, {"E_AIGU.PHO"}, "é"},
                                {touche::droite, {"T.PHO"}, "t"},
                                {touche::droite, {"E_AIGU.PHO"}, "é"},
                            });
    EXPECT_EQ(session.Boites(), Lignes{});
}

// A UTF-8 text, with or without its byte-order mark, typed into: F2 saves it in UTF-8 and
// copies the bytes saved before to ".PAS" unchanged; F5 writes the floppy's copies in UTF-8.
TEST(ScenarioCodage, UnTexteUtf8ModifieSeSauveEnUtf8) {
    for (const std::string& debut : {std::string(), marque}) {
        SCOPED_TRACE(debut.empty() ? "sans marque" : "avec marque");
        Session session;
        std::filesystem::create_directory("A:");
        Ecrire_octets("TEXTE.TXT", debut + ete_utf8);
        session.Demarrer();
        session.Appuyer(touche::Fonction(3));
        session.Appuyer(touche::fin);
        session.Taper(" " + a_grave_cp1252 + " Nice");

        session.Appuyer(touche::Fonction(2));
        session.Appuyer(touche::Fonction(5));

        const std::string attendu = debut + ete_utf8 + " " + a_grave_utf8 + " Nice";
        EXPECT_EQ(Lire_octets("TEXTE.TXT"), attendu);
        EXPECT_EQ(Lire_octets("TEXTE.PAS"), debut + ete_utf8);
        EXPECT_EQ(Lire_octets("A:/TEXTE.TXT"), attendu);
        EXPECT_EQ(Lire_octets("A:/TEXTE.PAS"), attendu);
        EXPECT_EQ(session.Boites(), Lignes{});
    }
}

// A UTF-8 file with characters that the code page lacks reads as its characters, one each
// whatever its code point, with nothing more heard than the key; F2 gives its bytes back
// unchanged, in ".PAS" too.
TEST(ScenarioCodage, UnFichierUtf8HorsDeLaPageSeLitEtSeGarde) {
    const struct {
        const char* nom;
        std::string octets;
        std::u32string texte;
    } cas[] = {
        {"emoji", ete_utf8 + " \xF0\x9F\x98\x80\r\n", U"été 😀\r\n"},
        {"marque et emoji", marque + "\xF0\x9F\x98\x80", U"😀"},
        {"o à double accent aigu", "\xC5\x91" + ete_utf8, U"őété"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        Session session;
        Ecrire_octets("TEXTE.TXT", c.octets);
        session.Demarrer();

        session.Appuyer(touche::Fonction(3));
        EXPECT_EQ(session.editeur->Zone().Texte(), c.texte);
        session.Appuyer(touche::Fonction(2));
        session.Laisser_finir();

        EXPECT_EQ(Lire_octets("TEXTE.TXT"), c.octets);
        EXPECT_EQ(Lire_octets("TEXTE.PAS"), c.octets);
        EXPECT_EQ(session.Entendu(), (Lignes{"F3.PHO", "F2.PHO"}));
        EXPECT_EQ(session.Boites(), Lignes{});
    }
}

// Today's French typography read letter by letter: a character that the code page holds
// is heard as in any other text, even beside characters it lacks (the narrow no-break
// space, an emoji), which are heard as silence and shown as themselves. The caret, Delete
// and Backspace take an emoji as one character; F2 writes the edited text in UTF-8.
TEST(ScenarioCodage, LaTypographieDAujourdhuiSeLitSEditeEtSeSauve) {
    const std::string espace_fine = "\xE2\x80\xAF";
    const std::string apostrophe = "\xE2\x80\x99";
    const std::string emoji = "\xF0\x9F\x98\x80";
    Session session;
    Charger_en_lecture(session, "\xC3\xA7"
                                "a" +
                                    espace_fine + "?" + apostrophe + emoji + ete_utf8);
    Lire_pas_a_pas(session, {
                                {touche::debut, {"C_CEDILLE.PHO"}, "ç"},
                                {touche::droite, {"A.PHO"}, "a"},
                                {touche::droite, {silence}, espace_fine},
                                {touche::droite, {"INTERROGATION.PHO"}, "?"},
                                {touche::droite, {silence}, apostrophe},
                                {touche::droite, {silence}, emoji},
                                {touche::droite, {"E_AIGU.PHO"}, "é"},
                                {touche::gauche, {silence}, emoji},
                            });
    EXPECT_EQ(session.editeur->Zone().Position_curseur(), 5u);

    session.Appuyer(touche::suppr);
    session.Taper("\b!");
    session.Appuyer(touche::Fonction(2));
    EXPECT_EQ(session.editeur->Zone().Texte(), U"ça\u202F?!été");
    EXPECT_EQ(Lire_octets("TEXTE.TXT"), "\xC3\xA7"
                                        "a" +
                                            espace_fine + "?!" + ete_utf8);
    EXPECT_EQ(session.Boites(), Lignes{});
}

// The bytes decide: a code page file that is also well-formed UTF-8 ("Ã©" written on
// purpose) reads as UTF-8, and is saved in UTF-8, so its bytes are kept all the same. One
// byte that UTF-8 does not allow, as any code page accent before a letter, keeps it code
// page 1252.
TEST(ScenarioCodage, LesOctetsDecidentDuCodage) {
    const struct {
        const char* nom;
        std::string octets;
        std::string texte;
        std::string a_grave; // "à" as the save writes it
    } cas[] = {
        {"\"Ã©\" en code page 1252", "\xC3\xA9", "\xE9", a_grave_utf8},
        {"\"Ã© é\" en code page 1252", "\xC3\xA9 \xE9", "\xC3\xA9 \xE9", a_grave_cp1252},
        {"\"été\" en code page 1252", ete_cp1252, ete_cp1252, a_grave_cp1252},
        {"ASCII", "ete", "ete", a_grave_cp1252},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        Session session;
        Ecrire_octets("TEXTE.TXT", c.octets);
        session.Demarrer();

        session.Appuyer(touche::Fonction(3));
        EXPECT_EQ(session.Texte(), c.texte);
        session.Appuyer(touche::fin);
        session.Taper(a_grave_cp1252);
        session.Appuyer(touche::Fonction(2));

        EXPECT_EQ(Lire_octets("TEXTE.TXT"), c.octets + c.a_grave);
    }
}

// The encoding F2 saves in after the keys that give the text: a text begun in the editor
// and the help are code page 1252; a text loaded or filled by F6 takes its file's
// encoding; F6 into a text, F9 and erasing keep the text's own.
TEST(ScenarioCodage, LeCodageDuTexteSelonLesTouchesQuiLeDonnent) {
    const auto f = [](int numero) {
        return [numero](Session& s) { s.Appuyer(touche::Fonction(numero)); };
    };
    const auto taper = [](std::string texte) { return [texte](Session& s) { s.Taper(texte); }; };
    const struct {
        const char* nom;
        std::vector<std::function<void(Session&)>> gestes;
        std::string sauve;
    } cas[] = {
        {"texte tapé", {taper(ete_cp1252)}, ete_cp1252},
        {"F6 dans un texte vide", {f(6)}, ete_utf8},
        {"F6 après un texte tapé", {taper("a"), f(6)}, "a" + ete_cp1252},
        {"F6 après un texte UTF-8", {f(3), f(6)}, ete_utf8 + ete_utf8},
        {"F1 après un texte UTF-8", {f(3), f(1)}, "Aide " + ete_cp1252},
        {"F9 après un texte UTF-8", {f(3), f(9)}, ete_utf8 + "TEXTE"},
        {"effacé puis tapé", {f(3), taper("\x1B\x1B" + a_grave_cp1252)}, a_grave_utf8},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        Session session;
        std::filesystem::create_directory("A:");
        Ecrire_octets("A:/TEXTE.TXT", ete_utf8);
        Ecrire_octets("TEXTE.TXT", ete_utf8);
        Ecrire_octets("AIDE.TXT", "Aide " + ete_cp1252);
        session.Demarrer();
        for (const auto& geste : c.gestes) {
            geste(session);
        }

        session.Appuyer(touche::Fonction(2));

        EXPECT_EQ(Lire_octets("TEXTE.TXT"), c.sauve);
        EXPECT_EQ(session.Boites(), Lignes{});
    }
}

// F10 writes the stem as the editor's own bytes, which start-up and the file names read so,
// whatever the text's encoding: the next F2 saves to the file that name gives.
TEST(ScenarioCodage, F10EcritLaMantisseEnCodePage) {
    Session session;
    Ecrire_octets("TEXTE.TXT", ete_utf8);
    session.Demarrer();
    session.Appuyer(touche::Fonction(3));

    session.Appuyer(touche::Fonction(10));
    session.Appuyer(touche::Fonction(2));

    EXPECT_EQ(Lire_octets("FICHIER.FIC"), ete_cp1252);
    EXPECT_EQ(Lire_octets("été.TXT"), ete_utf8);
    EXPECT_EQ(session.Boites(), Lignes{});
}

} // namespace
} // namespace okavire
