/*
 * Checks what the editor shows and speaks for typed characters and keys, by driving a simulated
 * session and reading back its text, its large character and the clips played. Demarrer comes
 * before the typing, and Oublier drops what was heard so far, so that one session can serve
 * several cases. The code table for accented letters is also checked directly, without a session.
 */
#include <gtest/gtest.h>

#include "core/parole/codes_parole.h"
#include "support/session.h"

namespace okavire {
namespace {

using support::Session;
using Clips = std::vector<std::string>;

TEST(Annonceur, LesDouzeLettresAccentueesOntLeurClipEtSeMontrentTellesQuelles) {
    struct Cas {
        const char* tape; // code page 1252
        const char* montre;
        int code;
        const char* clip;
    };
    const Cas cas[] = {
        {"\xE9", "é", 130, "E_AIGU.PHO"},    {"\xEA", "ê", 136, "E_CHAPEAU.PHO"},
        {"\xEB", "ë", 137, "E_TREMA.PHO"},   {"\xE8", "è", 138, "E_GRAVE.PHO"},
        {"\xE7", "ç", 135, "C_CEDILLE.PHO"}, {"\xE2", "â", 131, "A_CHAPEAU.PHO"},
        {"\xE0", "à", 133, "A_ACCENT.PHO"},  {"\xF9", "ù", 151, "U_ACCENT.PHO"},
        {"\xFB", "û", 150, "U_CHAPEAU.PHO"}, {"\xF4", "ô", 147, "O_CHAPEAU.PHO"},
        {"\xEE", "î", 140, "I_CHAPEAU.PHO"}, {"\xEF", "ï", 139, "I_TREMA.PHO"},
    };
    Session session;
    session.Demarrer();
    // The text grows from case to case, as nothing erases it, hence the check on its last byte
    // only.
    for (const auto& c : cas) {
        SCOPED_TRACE(c.montre);
        session.Oublier();
        session.Taper(c.tape);
        EXPECT_EQ(session.Entendu(), Clips{c.clip});
        EXPECT_EQ(session.Gros_caractere(), c.montre);
        // Where char is signed, "\xE9" reads as -23; the cast gives the table 233.
        EXPECT_EQ(Code_accent(static_cast<std::uint8_t>(c.tape[0])), c.code);
        EXPECT_EQ(session.Texte().back(), c.tape[0]);
    }
}

TEST(Annonceur, SeulesLesDouzeMinusculesAccentueesChangentDeCode) {
    int changes = 0;
    for (int octet = 0; octet < 256; ++octet) {
        const auto code = Code_accent(static_cast<std::uint8_t>(octet));
        // With the twelve rows of the test above, whose codes all differ from their bytes, a count
        // of 12 leaves every other byte unchanged.
        changes += code != octet ? 1 : 0;
    }
    EXPECT_EQ(changes, 12);
    EXPECT_EQ(Code_accent(0xC9), 0xC9); // É has no row
}

TEST(Annonceur, LeGrosCaractereEstRepeintAvantQueLeClipNeParte) {
    Session session;
    session.Demarrer();
    session.Taper("a");
    session.Appuyer(39);  // Right: a key-down keeps the last character shown
    session.Appuyer(116); // F5 clears it
    const std::vector<std::string> attendu = {"caption gros_caractere a",
                                              "repaint gros_caractere",
                                              "play A.PHO",
                                              "repaint gros_caractere",
                                              "play FL_DROIT.PHO",
                                              "caption gros_caractere  ",
                                              "repaint gros_caractere",
                                              "play F5.PHO"};
    std::vector<std::string> vu;
    for (const auto& ligne : session.Journal()) {
        // Other journal lines are dropped, but the order of those kept is the point of the test.
        if (ligne.starts_with("caption ") || ligne.starts_with("repaint ") ||
            ligne.starts_with("play ")) {
            vu.push_back(ligne);
        }
    }
    EXPECT_EQ(vu, attendu);
}

TEST(Annonceur, UnClipEstCoupeASonPremierOctetNul) {
    Session session;
    // The explicit length of 5 keeps the zero byte and "CD"; without it the string would already
    // end at "AB".
    support::Ecrire_octets("A.PHO", std::string("AB\0CD", 5));
    session.Demarrer();
    session.Taper("a");
    EXPECT_EQ(session.Entendu(), Clips{"AB"});
}

} // namespace
} // namespace okavire
