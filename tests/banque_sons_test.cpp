/*
 * Checks the clip bank with loaders that read no file: they build each clip from the name asked
 * for, so a clip's content tells which file it came from. One test fixes the loading order and the
 * effect of a failed load, the other the clip or silence chosen for a byte code.
 */
#include "core/parole/banque_sons.h"

#include <gtest/gtest.h>

namespace okavire {
namespace {

TEST(BanqueSons, LitLes109FichiersDansLOrdreEtGardeUnClipVidePourUnEchec) {
    std::vector<std::string> lus;
    Banque_sons banque;
    banque.Charger([&](const std::string& nom) {
        lus.push_back(nom);
        // An empty string plays the failed read. The brackets tell loaded content apart from the
        // bare file name.
        return nom == "Q.PHO" ? std::string() : "<" + nom + ">";
    });
    // Fatal on mismatch, because the lines below index up to 101 and would read past a shorter
    // list.
    ASSERT_EQ(lus.size(), 109u);
    EXPECT_EQ(lus.front(), "RIEN.PHO");
    EXPECT_EQ(lus[1], "0.PHO");
    EXPECT_EQ(lus[11], "A.PHO");
    EXPECT_EQ(lus[37], "EGAL.PHO");
    EXPECT_EQ(lus[63], "SUPPRESSION.PHO");
    EXPECT_EQ(lus[64], "F1.PHO");
    EXPECT_EQ(lus[76], "ECHAP.PHO");
    EXPECT_EQ(lus[89], "E_AIGU.PHO");
    EXPECT_EQ(lus[101], "MAJUSCULES.PHO");
    EXPECT_EQ(lus.back(), "EFFACEMENT_DU_TEXTE.PHO");
    EXPECT_EQ(banque.Son(Clip::lettre_q), "");
    // The neighbours on both sides show that the failed load shifts no other clip.
    EXPECT_EQ(banque.Son(Clip::lettre_p), "<P.PHO>");
    EXPECT_EQ(banque.Son(Clip::lettre_r), "<R.PHO>");
}

TEST(BanqueSons, ChaqueCodeTrouveSonClipOuLeSilence) {
    Banque_sons banque;
    // Returning the name unchanged lets Choisir_son be compared directly with a file name.
    banque.Charger([](const std::string& nom) { return nom; });
    const std::pair<int, const char*> cas[] = {
        {1, "F1.PHO"},           {9, "F9.PHO"},           {10, "F10.PHO"},
        {12, "F12.PHO"},         {13, "LIGNE.PHO"},       {27, "ECHAP.PHO"},
        {32, "ESPACE.PHO"},      {34, "GUILLEMETS.PHO"},  {42, "FOIS.PHO"},
        {47, "DIVISE.PHO"},      {48, "0.PHO"},           {57, "9.PHO"},
        {58, "DEUX_POINTS.PHO"}, {60, "INFERIEUR.PHO"},   {62, "SUPERIEUR.PHO"},
        {65, "A.PHO"},           {90, "Z.PHO"},           {91, "CRO_OUVERT.PHO"},
        {123, "ALT_123.PHO"},    {126, "CORRECTION.PHO"}, {130, "E_AIGU.PHO"},
        {131, "A_CHAPEAU.PHO"},  {133, "A_ACCENT.PHO"},   {139, "I_TREMA.PHO"},
        {140, "I_CHAPEAU.PHO"},  {150, "U_CHAPEAU.PHO"},  {151, "U_ACCENT.PHO"},
        {216, "SHIFT.PHO"},      {220, "MAJUSCULES.PHO"}, {222, "SON.PHO"},
        {233, "PAGE_HAU.PHO"},   {236, "DEBUT.PHO"},      {237, "FL_GAUCH.PHO"},
        {238, "FL_HAUT.PHO"},    {239, "FL_DROIT.PHO"},   {240, "FL_BAS.PHO"},
        {246, "SUPPRESSION.PHO"}};
    for (const auto& [code, fichier] : cas) {
        EXPECT_EQ(banque.Choisir_son(static_cast<std::uint8_t>(code)), fichier) << code;
    }
    // Lowercase codes such as 97 and 122 are silent: the letters' clips sit at the capitals'
    // codes, 65 to 90.
    for (int code : {0, 35, 37, 38, 92, 94, 95, 96, 97, 122, 124, 201, 232, 255}) {
        EXPECT_EQ(banque.Choisir_son(static_cast<std::uint8_t>(code)), Banque_sons::son_silencieux)
            << code;
    }
    // Counting over the whole byte range also catches a clip given to a code in neither list
    // above. With 101 codes for 109 files, at least eight files are reached by no code.
    int avec_clip = 0;
    for (int code = 0; code < 256; ++code) {
        avec_clip += Banque_sons::Fichier_du_code(static_cast<std::uint8_t>(code)).empty() ? 0 : 1;
    }
    EXPECT_EQ(avec_clip, 101);
    // Silence is one byte at the midpoint of unsigned 8-bit sound, not an empty clip.
    EXPECT_EQ(Banque_sons::son_silencieux, std::string(1, '\x80'));
}

} // namespace
} // namespace okavire
