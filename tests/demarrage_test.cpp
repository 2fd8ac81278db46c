/*
 * Starts a whole session and types one letter, checking the clip heard, the text and the large
 * character together.
 */
#include <gtest/gtest.h>

#include "support/session.h"

namespace okavire {
namespace {

using support::Session;

TEST(Demarrage, FumeeTaperUneLettre) {
    Session session;
    session.Demarrer();
    session.Taper("a");
    EXPECT_EQ(session.Entendu(), std::vector<std::string>{"A.PHO"});
    EXPECT_EQ(session.Texte(), "a");
    EXPECT_EQ(session.Gros_caractere(), "a");
}

} // namespace
} // namespace okavire
