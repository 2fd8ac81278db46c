/*
 * Pins the numbers of the spoken keys and characters with literal values, so a change in the
 * tables shows up as a failure. Keys, characters and clips are checked apart, and the clip test
 * ends on the rule for capitals.
 */
#include "core/parole/codes_parole.h"

#include <gtest/gtest.h>

#include <string>

namespace okavire {
namespace {

// The codes are what the voice's clips and the users' habits rest on: their values are
// checked here against numbers, not against the list they come from.
TEST(CodesParole, ChaqueToucheParleeASonCodeEtLesAutresAucun) {
    // Keys 112 to 123 give the key less 111 (123 gives 12). The others give 200 plus the key (46
    // gives 246), except 222, which gives itself.
    const std::pair<std::uint16_t, int> parlees[] = {
        {112, 1},  {113, 2},  {120, 9},   {123, 12}, {16, 216}, {17, 217},
        {18, 218}, {20, 220}, {222, 222}, {33, 233}, {34, 234}, {35, 235},
        {36, 236}, {37, 237}, {38, 238},  {39, 239}, {40, 240}, {46, 246}};
    for (const auto& [virtuelle, code] : parlees) {
        EXPECT_EQ(Code_de_touche(virtuelle), std::optional<std::uint8_t>(code)) << virtuelle;
    }
    for (const std::uint16_t muette : {8, 9, 13, 27, 32, 45, 65, 91, 124, 165, 255, 256, 1000}) {
        EXPECT_EQ(Code_de_touche(muette), std::nullopt) << muette;
    }
}

TEST(CodesParole, LesCaracteresParlesSontLesLettresChiffresSignesEtAccents) {
    const std::string signes = "\r\x1b !\"$'()*+,-./:;<=>?@[]{}";
    const std::string accents = "\xE0\xE2\xE7\xE8\xE9\xEA\xEB\xEE\xEF\xF4\xF9\xFB";
    int parles = 0;
    for (int octet = 0; octet < 256; ++octet) {
        const char c = static_cast<char>(octet);
        const bool attendu = std::isalnum(octet) != 0 || signes.find(c) != std::string::npos ||
                             accents.find(c) != std::string::npos;
        EXPECT_EQ(Caractere_parle(static_cast<std::uint8_t>(octet)), attendu) << octet;
        parles += attendu ? 1 : 0;
    }
    // Counts the expected characters, not the results, to guard the lists above: 62 ASCII letters
    // and digits, 26 signs and 12 accents.
    EXPECT_EQ(parles, 100);
}

TEST(CodesParole, LesClipsSansCodeSontJouesParLeurNom) {
    int sans_code = 0;
    for (const Fiche_clip& fiche : fiches_clips) {
        sans_code += fiche.code ? 0 : 1;
        EXPECT_EQ(fiche.code.has_value(), fiche.origine != Origine::aucune) << fiche.fichier;
    }
    EXPECT_EQ(sans_code, 8);
    EXPECT_EQ(Fiche(Clip::abandon).fichier, "ABANDON.PHO");
    EXPECT_EQ(Code_de_capitale('q'), 'Q');
    // An accented letter keeps its own byte: 0xE9 does not become 0xC9.
    EXPECT_EQ(Code_de_capitale(0xE9), 0xE9);
}

} // namespace
} // namespace okavire
