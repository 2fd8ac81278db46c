// The signals that ask the program to end become a byte the event loop can wait for.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>

#include "linux/systeme/signaux_fin.h"

namespace okavire::systeme {
namespace {

bool Lisible(int descripteur) {
    pollfd attente{descripteur, POLLIN, 0};
    return poll(&attente, 1, 1000) == 1;
}

TEST(SignauxDeFin, ChaqueSignalDeFinEstNotePuisRendu) {
    Signaux_de_fin signaux;
    for (const int numero : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(numero);
        ASSERT_EQ(raise(numero), 0); // the process would die here without the handler
        ASSERT_TRUE(Lisible(signaux.Descripteur()));
        EXPECT_EQ(signaux.Lire_signal(), numero);
        EXPECT_EQ(signaux.Lire_signal(), 0);
    }
}

} // namespace
} // namespace okavire::systeme
