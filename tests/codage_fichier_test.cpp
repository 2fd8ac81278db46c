#include "core/codage/codage_fichier.h"

#include <gtest/gtest.h>

namespace okavire {
namespace {

// Which files are read as UTF-8, and which as code page 1252: either way the bytes
// written back for the text are the file's own.
TEST(CodageFichier, UnFichierSeLitDansSonCodageEtSeReecritALIdentique) {
    using enum Codage_fichier;
    const struct {
        const char* nom;
        std::string octets;
        std::u32string texte;
        Codage_fichier codage;
    } cas[] = {
        {"UTF-8", "\xC3\xA9t\xC3\xA9", U"été", utf8},
        {"UTF-8, les signes de 0x80 à 0x9F", "\xE2\x82\xAC \xC5\x93", U"€ œ", utf8},
        {"UTF-8 avec marque",
         "\xEF\xBB\xBF"
         "d\xC3\xA9j\xC3\xA0",
         U"déjà", utf8_avec_marque},
        {"marque, puis ASCII",
         "\xEF\xBB\xBF"
         "abc",
         U"abc", utf8_avec_marque},
        {"la marque seule", "\xEF\xBB\xBF", U"", utf8_avec_marque},
        {"ASCII", "abc\r\n", U"abc\r\n", cp1252},
        {"vide", "", U"", cp1252},
        {"code page 1252", "\xE9t\xE9", U"été", cp1252},
        {"les octets que la page n'attribue pas", "\x81\x8D\x8F\x90\x9D",
         U"\u0081\u008D\u008F\u0090\u009D", cp1252},
        // A code page text that is also well-formed UTF-8 reads as UTF-8.
        {"\"Ã©\" en code page 1252", "\xC3\xA9", U"é", utf8},
        {"\"Ã© é\" en code page 1252", "\xC3\xA9 \xE9", U"Ã© é", cp1252},
        // Characters that code page 1252 lacks: the typography of today's French texts.
        {"espace fine insécable",
         "\xC3\xA7"
         "a va\xE2\x80\xAF?",
         U"ça va\u202F?", utf8},
        {"un emoji", "\xC3\xA9t\xC3\xA9 \xF0\x9F\x98\x80", U"été 😀", utf8},
        {"un o à double accent aigu", "\xC5\x91", U"ő", utf8},
        {"marque et emoji", "\xEF\xBB\xBF\xF0\x9F\x98\x80", U"😀", utf8_avec_marque},
        // Malformed UTF-8 is code page 1252, byte for byte.
        {"é en trois octets", "\xE0\x83\xA9", U"à\u0192©", cp1252},
        {"une demi-paire", "\xED\xA0\x80", U"í\u00A0€", cp1252},
        {"au-delà de l'Unicode", "\xF4\x90\x80\x80", U"ô\u0090€€", cp1252},
        {"une suite coupée", "\xC3\xA9\xC3", U"Ã©Ã", cp1252},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        const Texte_fichier lu = Decoder_fichier(c.octets);
        EXPECT_EQ(lu.texte, c.texte);
        EXPECT_EQ(lu.codage, c.codage);
        EXPECT_EQ(Encoder_fichier(lu.texte, lu.codage, lu.fin_de_ligne), c.octets);
    }
}

// A text takes the kind of its first line break, and is written back with it: mixed line
// ends come out all of that kind.
TEST(CodageFichier, UnTexteGardeSaSorteDeFinDeLigne) {
    using enum Fin_de_ligne;
    const struct {
        const char* nom;
        std::string octets;
        Fin_de_ligne fin_de_ligne;
        std::string reecrit;
    } cas[] = {
        {"LF, comme sous Linux", "Bonjour\n\xC3\xA9t\xC3\xA9\n", lf,
         "Bonjour\n\xC3\xA9t\xC3\xA9\n"},
        {"CR LF", "un\r\ndeux", cr_lf, "un\r\ndeux"},
        {"sans saut de ligne", "un", cr_lf, "un"},
        {"un CR seul n'est pas un saut", "a\rb\nc", lf, "a\rb\nc"},
        {"code page 1252 en LF", "\xE9t\xE9\n", lf, "\xE9t\xE9\n"},
        {"mélangé, LF d'abord", "a\nb\r\nc", lf, "a\nb\nc"},
        {"mélangé, CR LF d'abord", "a\r\nb\nc\n", cr_lf, "a\r\nb\r\nc\r\n"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        const Texte_fichier lu = Decoder_fichier(c.octets);
        EXPECT_EQ(lu.fin_de_ligne, c.fin_de_ligne);
        EXPECT_EQ(Encoder_fichier(lu.texte, lu.codage, lu.fin_de_ligne), c.reecrit);
    }
}

} // namespace
} // namespace okavire
