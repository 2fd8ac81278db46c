#include "core/codage/cp1252.h"

#include <gtest/gtest.h>

namespace okavire {
namespace {

TEST(Cp1252, VersUtf8EtRetour) {
    const std::string cp1252 = "\xE9\xE0\xE7 \x80\x93\x9D a\r\n";
    const std::string utf8 = Vers_utf8(cp1252);
    EXPECT_EQ(utf8, "éàç €“\xC2\x9D a\r\n");
    EXPECT_EQ(Depuis_utf8(utf8), cp1252);
}

TEST(Cp1252, CeQueLaPageNeContientPasDevientPointDInterrogation) {
    EXPECT_EQ(Depuis_utf8("Ā日\xFF!"), "??\?!");
}

// An overlong form carries a character in more bytes than it needs: it is malformed, so
// that no "/" or zero byte can slip into a file name in disguise.
TEST(Cp1252, LesFormesTropLonguesDeviennentPointDInterrogation) {
    const struct {
        std::string utf8;
        std::string cp1252;
    } cas[] = {
        {"a\xC0\xAF"
         "b",
         "a?b"},                        // "/" in two bytes
        {"\xC0\x80", "?"},              // a zero byte in two bytes
        {"\xC1\xBF", "?"},              // the largest two-byte overlong
        {"\xE0\x80\xAF", "?"},          // "/" in three bytes
        {"\xE0\x83\xA9", "?"},          // "é" in three bytes
        {"\xF0\x80\x80\xAF", "?"},      // "/" in four bytes
        {"\xF0\x82\x82\xAC", "?"},      // "€" in four bytes
        {"\xC2\x80\xE0\xA0\x80", "??"}, // the smallest of each length: not in the page
        {"\xC2\xA0\xE2\x82\xAC", "\xA0\x80"},
    };
    for (const auto& [utf8, cp1252] : cas) {
        EXPECT_EQ(Depuis_utf8(utf8), cp1252) << testing::PrintToString(utf8);
    }
}

} // namespace
} // namespace okavire
