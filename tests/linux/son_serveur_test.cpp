// The wave device and the tone while the sound server is stopped, frozen or started again:
// refusals, never a crash or a wait beyond the bounds, and sound again once it is back.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "linux/son/peripherique_wave_son.h"
#include "linux/son/service_bip_son.h"
#include "son_outils.h"

namespace okavire::systeme {
namespace {

using namespace essai;

constexpr std::size_t octets_par_seconde = 11025;

// A clip opened, prepared and written; released by the test.
struct Clip_long {
    explicit Clip_long(Peripherique_wave_son& wave)
        : peripherique(wave), octets(2 * octets_par_seconde, '\x90') {
        entete.donnees = reinterpret_cast<const std::uint8_t*>(octets.data());
        entete.longueur = static_cast<std::uint32_t>(octets.size());
    }
    Resultat_wave Jouer() {
        const Resultat_wave ouverture = peripherique.Ouvrir(poignee, 0, Format_wave{});
        if (ouverture != 0) {
            return ouverture;
        }
        peripherique.Preparer_entete(poignee, entete);
        return peripherique.Ecrire(poignee, entete);
    }
    void Liberer() {
        peripherique.Reinitialiser(poignee);
        peripherique.Retirer_entete(poignee, entete);
        peripherique.Fermer(poignee);
    }

    Peripherique_wave_son& peripherique;
    std::string octets;
    Entete_wave entete;
    Poignee_wave poignee = 0;
};

template <typename Appel> Horloge::duration Duree(Appel appel) {
    const auto debut = Horloge::now();
    appel();
    return Horloge::now() - debut;
}

// Every test leaves the server running, as it found it.
class SonServeur : public testing::Test {
  protected:
    void TearDown() override {
        Serveur_son::Reprendre();
        if (!Serveur_son::Vivant()) {
            ASSERT_TRUE(Serveur_son::Demarrer());
        }
    }

    // Patient where the test is not about the bound: a loaded machine may be slow to open.
    Peripherique_wave_son wave{std::chrono::milliseconds(5000)};
    Peripherique_wave_son presse; // with the program's own bound
};

TEST_F(SonServeur, ServeurArreteRefusSansAttentePuisSonAuRetour) {
    Clip_long en_cours(wave);
    ASSERT_EQ(en_cours.Jouer(), 0u);
    ASSERT_TRUE(Serveur_son::Arreter());
    // The clip that was playing ends, so that the editor can release it.
    EXPECT_TRUE(Attendre_que([&] { return Fait(en_cours.entete); }, 5s));
    EXPECT_LT(Duree([&] { en_cours.Liberer(); }), 500ms);

    Clip_long refuse(wave);
    Resultat_wave refus = 0;
    EXPECT_LT(Duree([&] { refus = refuse.Jouer(); }), 1s);
    EXPECT_NE(refus, 0u);
    EXPECT_EQ(wave.Nombre_sorties(), 0u);
    EXPECT_EQ(wave.Nombre_entrees(), 0u);
    const auto bip = Duree([&] { Service_bip_son(presse).Bip(1000, 300); });
    EXPECT_GE(bip, 300ms);
    EXPECT_LT(bip, 300ms + Service_bip_son::marge_fin + 1s);

    ASSERT_TRUE(Serveur_son::Demarrer());
    Clip_long retour(wave);
    ASSERT_TRUE(Attendre_que([&] { return retour.Jouer() == 0; }, 10s));
    EXPECT_TRUE(Attendre_que([&] { return Fait(retour.entete); }, 10s));
    retour.Liberer();
}

TEST_F(SonServeur, ServeurFigeOuvertureRefuseeDansLaBornePuisReprise) {
    Clip_long en_cours(wave);
    ASSERT_EQ(en_cours.Jouer(), 0u);
    Serveur_son::Figer();

    Clip_long fige(presse);
    Resultat_wave refus = 0;
    const auto attente = Duree([&] { refus = fige.Jouer(); });
    EXPECT_LT(attente, 1s);
    EXPECT_EQ(refus, static_cast<Resultat_wave>(ETIMEDOUT));
    EXPECT_GE(attente, Peripherique_wave_son::borne_ouverture_normale);
    // While that opening waits on the server, the next is refused at once, without a thread more.
    const std::size_t threads = Nombre_threads();
    EXPECT_LT(Duree([&] { EXPECT_EQ(fige.Jouer(), static_cast<Resultat_wave>(ETIMEDOUT)); }),
              Peripherique_wave_son::borne_ouverture_normale);
    EXPECT_LE(Nombre_threads(), threads);
    // Releasing the clip that was playing does not wait on the server either.
    EXPECT_LT(Duree([&] { en_cours.Liberer(); }), 500ms);
    const auto bip = Duree([&] { Service_bip_son(presse).Bip(1000, 100); });
    EXPECT_GE(bip, 100ms);
    EXPECT_LT(bip, 100ms + Service_bip_son::marge_fin + 1s);

    Serveur_son::Reprendre();
    Clip_long reprise(wave);
    ASSERT_TRUE(Attendre_que([&] { return reprise.Jouer() == 0; }, 10s));
    EXPECT_TRUE(Attendre_que([&] { return Fait(reprise.entete); }, 10s));
    reprise.Liberer();
}

// The clips written on a stream whose server stops answering are given up within a bound, so
// that the editor can release them; the openings that follow are refused, none waiting beyond
// the bound, and once the server answers again clips are heard.
TEST_F(SonServeur, ServeurFigeLesClipsEnCoursSontAbandonnesDansLaBorne) {
    Clip_long premier(presse);
    premier.octets.resize(50);
    premier.entete.longueur = 50;
    ASSERT_EQ(premier.Jouer(), 0u);
    ASSERT_TRUE(Attendre_que([&] { return Fait(premier.entete); }, 10s));
    premier.Liberer();
    Serveur_son::Figer();
    std::vector<std::unique_ptr<Clip_long>> clips;
    for (int i = 0; i < 4; ++i) {
        clips.push_back(std::make_unique<Clip_long>(presse));
        EXPECT_LT(Duree([&] { clips.back()->Jouer(); }), 1s);
    }
    EXPECT_TRUE(
        Attendre_que([&] { return Fait(clips.front()->entete); }, Sortie_son::borne_silence + 2s));
    for (const auto& clip : clips) {
        EXPECT_LT(Duree([&] { clip->Liberer(); }), 500ms);
    }
    for (int i = 0; i < 3; ++i) {
        Clip_long refuse(presse);
        EXPECT_LT(Duree([&] { EXPECT_NE(refuse.Jouer(), 0u); }), 1s);
    }
    Serveur_son::Reprendre();
    Clip_long reprise(presse);
    ASSERT_TRUE(Attendre_que([&] { return reprise.Jouer() == 0; }, 20s));
    EXPECT_TRUE(Attendre_que([&] { return Fait(reprise.entete); }, 10s));
    reprise.Liberer();
}

// The stream died with the server; it is opened afresh on the server that is back: the first
// clip after the server's return is heard, and the next.
TEST_F(SonServeur, ServeurRedemarreLePremierClipEstEntendu) {
    {
        Clip_long chauffe(wave);
        chauffe.octets.resize(50);
        chauffe.entete.longueur = 50;
        ASSERT_EQ(chauffe.Jouer(), 0u);
        EXPECT_TRUE(Attendre_que([&] { return Fait(chauffe.entete); }, 10s));
        chauffe.Liberer();
    }
    ASSERT_TRUE(Serveur_son::Arreter());
    ASSERT_TRUE(Serveur_son::Demarrer());
    Capture_moniteur capture;

    Clip_long premier(wave);
    premier.octets.assign(octets_par_seconde / 4, '\x60');
    premier.entete.longueur = static_cast<std::uint32_t>(premier.octets.size());
    ASSERT_EQ(premier.Jouer(), 0u);
    EXPECT_TRUE(Attendre_que([&] { return Fait(premier.entete); }, 5s));
    premier.Liberer();
    Clip_long second(wave);
    second.octets.assign(octets_par_seconde / 4, '\x70');
    second.entete.longueur = static_cast<std::uint32_t>(second.octets.size());
    ASSERT_EQ(second.Jouer(), 0u);
    EXPECT_TRUE(Attendre_que([&] { return Fait(second.entete); }, 10s));
    second.Liberer();
    ASSERT_TRUE(capture.Prolonger(octets_par_seconde / 10));
    EXPECT_NE(capture.Octets().find(premier.octets), std::string::npos);
    EXPECT_NE(capture.Octets().find(second.octets), std::string::npos);
}

// Run on its own by the next test, in a process whose first call to ALSA finds no server:
// it reports that call, then waits for the server that the parent starts.
TEST(SonServeurEnfant, PremierAppelSansServeurPuisSonAuRetour) {
    if (std::getenv("OKAVIRE_SON_ENFANT") == nullptr) {
        GTEST_SKIP() << "run by SonServeur.UnProcessusNeSansServeurEntendLeServeurQuiArrive";
    }
    Peripherique_wave_son wave{std::chrono::milliseconds(5000)};
    EXPECT_EQ(wave.Nombre_sorties(), 0u);
    std::printf("premier appel fait\n");
    std::fflush(stdout);
    // A key at most every 100 ms, as fast as a user types. A loop of openings 1 ms apart
    // flooded pipewire-pulse while it started: its journal said its loop's queue was full,
    // and it left this process's connections unanswered until libpulse's 30 s timeout.
    Clip_long retour(wave);
    const auto limite = Horloge::now() + 20s;
    Resultat_wave refus = 0;
    while ((refus = retour.Jouer()) != 0 && Horloge::now() < limite) {
        std::this_thread::sleep_for(100ms);
    }
    ASSERT_EQ(refus, 0u);
    EXPECT_TRUE(Attendre_que([&] { return Fait(retour.entete); }, 10s));
    retour.Liberer();
}

TEST_F(SonServeur, UnProcessusNeSansServeurEntendLeServeurQuiArrive) {
    ASSERT_TRUE(Serveur_son::Arreter());
    const std::string commande = "OKAVIRE_SON_ENFANT=1 /proc/" + std::to_string(getpid()) +
                                 "/exe --gtest_filter=SonServeurEnfant.*";
    FILE* enfant = popen(commande.c_str(), "r");
    ASSERT_NE(enfant, nullptr);
    char ligne[512];
    bool premier_appel = false;
    while (!premier_appel && std::fgets(ligne, sizeof ligne, enfant) != nullptr) {
        premier_appel = std::string(ligne).starts_with("premier appel fait");
    }
    EXPECT_TRUE(premier_appel);
    EXPECT_TRUE(Serveur_son::Demarrer());
    std::string reste;
    while (std::fgets(ligne, sizeof ligne, enfant) != nullptr) {
        reste += ligne;
    }
    EXPECT_EQ(pclose(enfant), 0) << reste;
}

} // namespace
} // namespace okavire::systeme
