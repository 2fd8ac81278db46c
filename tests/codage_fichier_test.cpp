#include "core/codage/codage_fichier.h"

#include <gtest/gtest.h>

namespace okavire {
namespace {

// Which files are read as UTF-8, and which are taken byte for byte: either way the bytes
// written back for the text are the file's own.
TEST(CodageFichier, UnFichierSeLitDansSonCodageEtSeReecritALIdentique) {
    using enum Codage_fichier;
    const struct {
        const char* nom;
        std::string octets;
        std::string texte;
        Codage_fichier codage;
    } cas[] = {
        {"UTF-8", "\xC3\xA9t\xC3\xA9", "\xE9t\xE9", utf8},
        {"UTF-8, les signes de 0x80 à 0x9F", "\xE2\x82\xAC \xC5\x93", "\x80 \x9C", utf8},
        {"UTF-8 avec marque",
         "\xEF\xBB\xBF"
         "d\xC3\xA9j\xC3\xA0",
         "d\xE9j\xE0", utf8_avec_marque},
        {"marque, puis ASCII",
         "\xEF\xBB\xBF"
         "abc",
         "abc", utf8_avec_marque},
        {"la marque seule", "\xEF\xBB\xBF", "", utf8_avec_marque},
        {"ASCII", "abc\r\n", "abc\r\n", cp1252},
        {"vide", "", "", cp1252},
        {"code page 1252", "\xE9t\xE9", "\xE9t\xE9", cp1252},
        // A code page text that is also well-formed UTF-8 reads as UTF-8.
        {"\"Ã©\" en code page 1252", "\xC3\xA9", "\xE9", utf8},
        {"\"Ã© é\" en code page 1252", "\xC3\xA9 \xE9", "\xC3\xA9 \xE9", cp1252},
        {"un emoji", "\xC3\xA9t\xC3\xA9 \xF0\x9F\x98\x80", "\xC3\xA9t\xC3\xA9 \xF0\x9F\x98\x80",
         cp1252},
        {"un o à double accent aigu", "\xC5\x91", "\xC5\x91", cp1252},
        {"marque et emoji", "\xEF\xBB\xBF\xF0\x9F\x98\x80", "\xEF\xBB\xBF\xF0\x9F\x98\x80", cp1252},
        {"é en trois octets", "\xE0\x83\xA9", "\xE0\x83\xA9", cp1252},
        {"une demi-paire", "\xED\xA0\x80", "\xED\xA0\x80", cp1252},
        {"au-delà de l'Unicode", "\xF4\x90\x80\x80", "\xF4\x90\x80\x80", cp1252},
        {"une suite coupée", "\xC3\xA9\xC3", "\xC3\xA9\xC3", cp1252},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        const Texte_fichier lu = Decoder_fichier(c.octets);
        EXPECT_EQ(lu.texte, c.texte);
        EXPECT_EQ(lu.codage, c.codage);
        EXPECT_EQ(Encoder_fichier(lu.texte, lu.codage), c.octets);
    }
}

} // namespace
} // namespace okavire
