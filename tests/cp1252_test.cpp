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

} // namespace
} // namespace okavire
