// The tone through the wave device's stream: heard for its duration, and the call lasts that long.
#include <gtest/gtest.h>

#include <algorithm>

#include "linux/son/service_bip_son.h"
#include "son_outils.h"

namespace okavire::systeme {
namespace {

using namespace essai;

TEST(BipSon, LaTonaliteEstEntenduePendantSaDuree) {
    Peripherique_wave_son wave;
    Service_bip_son bip(wave);
    Capture_moniteur capture;
    const auto debut = Horloge::now();
    bip.Bip(1000, 300);
    const auto duree = Horloge::now() - debut;
    EXPECT_GE(duree, 300ms);
    EXPECT_LE(duree, 300ms + Service_bip_son::marge_fin + 1s);
    ASSERT_TRUE(capture.Prolonger(1100));
    // 300 ms at 11025 Hz is 3307 samples, all but a few of a 1000 Hz sine away from silence.
    const std::string octets = capture.Octets();
    const auto sonores = std::ranges::count_if(octets, [](char octet) { return octet != '\x80'; });
    EXPECT_GT(sonores, 3150);
    EXPECT_LE(sonores, 3307);
}

} // namespace
} // namespace okavire::systeme
