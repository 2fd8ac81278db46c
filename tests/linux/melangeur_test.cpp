// The mixer on a simulated clock: the test is the stream, calling the callback with the
// instants it chooses, and the courier.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "linux/son/melangeur.h"

namespace {

// Allocations made on this thread while counted: the callback's must be none.
thread_local bool compter_allocations = false;
thread_local std::size_t allocations = 0;

} // namespace

void* operator new(std::size_t taille) {
    if (compter_allocations) {
        ++allocations;
    }
    if (void* bloc = std::malloc(taille == 0 ? 1 : taille)) {
        return bloc;
    }
    throw std::bad_alloc();
}
void operator delete(void* bloc) noexcept {
    std::free(bloc);
}
void operator delete(void* bloc, std::size_t) noexcept {
    std::free(bloc);
}

namespace okavire::systeme {
namespace {

constexpr std::size_t cycle = 128;
// Rounded up, so that a cycle's length in the clock holds all of its frames.
constexpr std::int64_t ns_par_trame = (1'000'000'000 + frequence_clips - 1) / frequence_clips;

// A clip as the editor holds it, with its header.
struct Clip {
    explicit Clip(std::string octets_clip) : octets(std::move(octets_clip)) {
        entete.donnees = reinterpret_cast<const std::uint8_t*>(octets.data());
        entete.longueur = static_cast<std::uint32_t>(octets.size());
    }
    bool Fait() const { return (entete.drapeaux.load() & Entete_wave::fait) != 0; }
    std::string octets;
    Entete_wave entete;
};

std::int16_t En_16_bits(int octet) {
    return static_cast<std::int16_t>((octet - 128) * 256);
}

class MelangeurTest : public testing::Test {
  protected:
    // One cycle of the stream at the simulated instant, which moves on by its length.
    std::vector<std::int16_t> Cycle(std::size_t retard = 0) {
        std::vector<std::int16_t> sortie(cycle, 1234);
        compter_allocations = true;
        melangeur.Remplir(sortie, retard, instant);
        compter_allocations = false;
        instant += static_cast<std::int64_t>(cycle) * ns_par_trame;
        return sortie;
    }
    Melangeur::Voix& Ouvrir() {
        Melangeur::Voix* voix = melangeur.Prendre_voix();
        EXPECT_NE(voix, nullptr);
        return *voix;
    }

    Melangeur melangeur;
    std::int64_t instant = 1'000'000;
};

// Clips written before a cycle start whole at its first frame and add up; one written while
// another plays starts whole at the next cycle, beside the rest of the first.
TEST_F(MelangeurTest, LesClipsSeChevauchentChacunEntierAuCycleSuivant) {
    Clip premier(std::string(cycle + 10, '\x90'));
    Clip second(std::string(20, '\x88'));
    Clip troisieme(std::string(5, '\x70'));
    EXPECT_EQ(melangeur.Jouer(Ouvrir(), premier.entete), 0u);
    EXPECT_EQ(melangeur.Jouer(Ouvrir(), second.entete), 0u);
    const auto un = Cycle();
    EXPECT_EQ(un[0], En_16_bits(0x90) + En_16_bits(0x88));
    EXPECT_EQ(un[19], En_16_bits(0x90) + En_16_bits(0x88));
    EXPECT_EQ(un[20], En_16_bits(0x90));
    EXPECT_EQ(melangeur.Jouer(Ouvrir(), troisieme.entete), 0u);
    const auto deux = Cycle();
    EXPECT_EQ(deux[0], En_16_bits(0x90) + En_16_bits(0x70));
    EXPECT_EQ(deux[4], En_16_bits(0x90) + En_16_bits(0x70));
    EXPECT_EQ(deux[5], En_16_bits(0x90));
    EXPECT_EQ(deux[9], En_16_bits(0x90));
    EXPECT_EQ(deux[10], 0);
    EXPECT_EQ(Cycle(), std::vector<std::int16_t>(cycle, 0));
}

TEST_F(MelangeurTest, LaSommeSatureAuxBornesDuSeizeBits) {
    struct Cas {
        char octet;
        std::int16_t attendu;
    };
    for (const Cas cas : {Cas{'\xff', 32767}, Cas{'\x01', -32768}, Cas{'\xa0', 3 * 32 * 256}}) {
        SCOPED_TRACE(static_cast<int>(static_cast<unsigned char>(cas.octet)));
        std::vector<std::unique_ptr<Clip>> clips;
        std::vector<Melangeur::Voix*> voix;
        for (int i = 0; i < 3; ++i) {
            clips.push_back(std::make_unique<Clip>(std::string(cycle, cas.octet)));
            voix.push_back(&Ouvrir());
            ASSERT_EQ(melangeur.Jouer(*voix.back(), clips.back()->entete), 0u);
        }
        EXPECT_EQ(Cycle(), std::vector<std::int16_t>(cycle, cas.attendu));
        for (auto* v : voix) {
            melangeur.Rendre_voix(*v);
        }
        Cycle();
        melangeur.Relever(instant);
    }
}

// Done once its last sample has been mixed and then played through the stream's delay; not
// before, whenever the courier looks.
TEST_F(MelangeurTest, LeClipEstFaitUneFoisEntenduSonRetardPasse) {
    constexpr std::size_t retard = 300;
    Clip clip(std::string(200, '\x90'));
    Melangeur::Voix& voix = Ouvrir();
    ASSERT_EQ(melangeur.Jouer(voix, clip.entete), 0u);
    const std::int64_t debut = instant;
    Cycle(retard);
    Cycle(retard);
    const std::int64_t entendu = debut + static_cast<std::int64_t>(retard + 200) * ns_par_trame;
    for (const std::int64_t quand : {debut, entendu - 2 * ns_par_trame}) {
        melangeur.Relever(quand);
        EXPECT_FALSE(clip.Fait());
        EXPECT_EQ(melangeur.Clips_en_cours(), 1u);
    }
    melangeur.Relever(entendu + ns_par_trame);
    EXPECT_TRUE(clip.Fait());
    EXPECT_EQ(melangeur.Clips_en_cours(), 0u);
    // A courier's clock past the last cycle does not take frames never mixed for heard.
    Clip suivant(std::string(10 * cycle, '\x90'));
    ASSERT_EQ(melangeur.Jouer(voix, suivant.entete), 0u);
    Cycle(retard);
    melangeur.Relever(instant + 1'000'000'000);
    EXPECT_FALSE(suivant.Fait());
}

// Stopped mid-clip: done at once, silent from the next cycle, and the notice of its end that
// comes later marks nothing, not even the next clip on the same voice.
TEST_F(MelangeurTest, UnClipArreteEnCoursEstFaitAussitotEtUneSeuleFois) {
    Clip long_clip(std::string(3 * cycle, '\x90'));
    Melangeur::Voix& voix = Ouvrir();
    ASSERT_EQ(melangeur.Jouer(voix, long_clip.entete), 0u);
    Cycle();
    melangeur.Arreter(voix);
    EXPECT_TRUE(long_clip.Fait());
    EXPECT_EQ(melangeur.Clips_en_cours(), 0u);
    EXPECT_EQ(Cycle(), std::vector<std::int16_t>(cycle, 0));
    melangeur.Relever(instant);
    Clip suivant(std::string(2 * cycle, '\xa0'));
    ASSERT_EQ(melangeur.Jouer(voix, suivant.entete), 0u);
    EXPECT_FALSE(suivant.Fait());
    EXPECT_EQ(Cycle()[0], En_16_bits(0xa0));
    melangeur.Relever(instant);
    EXPECT_FALSE(suivant.Fait());
    Cycle();
    melangeur.Relever(instant);
    EXPECT_TRUE(suivant.Fait());
    // A voice whose clip still plays takes no other.
    Clip encore(std::string(cycle, '\x90'));
    ASSERT_EQ(melangeur.Jouer(voix, encore.entete), 0u);
    EXPECT_NE(melangeur.Jouer(voix, encore.entete), 0u);
}

TEST_F(MelangeurTest, LeRemplissageNAlloueRienMemeAvecToutesLesVoix) {
    std::vector<std::unique_ptr<Clip>> clips;
    std::vector<Melangeur::Voix*> voix;
    for (std::size_t i = 0; i < Melangeur::voix_max; ++i) {
        clips.push_back(std::make_unique<Clip>(std::string(cycle / 2 + i, '\x81')));
        voix.push_back(&Ouvrir());
    }
    EXPECT_EQ(melangeur.Prendre_voix(), nullptr);
    allocations = 0;
    for (int tour = 0; tour < 3; ++tour) {
        for (std::size_t i = 0; i < voix.size(); ++i) {
            ASSERT_EQ(melangeur.Jouer(*voix[i], clips[i]->entete), 0u);
        }
        Cycle();
        melangeur.Arreter(*voix[0]);
        Cycle();
        melangeur.Relever(instant);
        EXPECT_EQ(melangeur.Clips_en_cours(), 0u);
    }
    EXPECT_EQ(allocations, 0u);
    // A voice given back serves again.
    melangeur.Rendre_voix(*voix[5]);
    EXPECT_EQ(melangeur.Prendre_voix(), voix[5]);
}

// The stream gone: every clip written is done, and the voices serve the next stream.
TEST_F(MelangeurTest, AbandonnerMarqueFaitsTousLesClipsEcrits) {
    Clip un(std::string(4 * cycle, '\x90'));
    Clip deux(std::string(4 * cycle, '\x90'));
    Melangeur::Voix& premiere = Ouvrir();
    ASSERT_EQ(melangeur.Jouer(premiere, un.entete), 0u);
    Cycle();
    ASSERT_EQ(melangeur.Jouer(Ouvrir(), deux.entete), 0u);
    melangeur.Abandonner();
    EXPECT_TRUE(un.Fait() && deux.Fait());
    EXPECT_EQ(melangeur.Clips_en_cours(), 0u);
    EXPECT_EQ(Cycle(), std::vector<std::int16_t>(cycle, 0));
    ASSERT_EQ(melangeur.Jouer(premiere, un.entete), 0u);
    EXPECT_EQ(Cycle()[0], En_16_bits(0x90));
}

} // namespace
} // namespace okavire::systeme
