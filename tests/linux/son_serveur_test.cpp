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
#include "linux/son/reserve_ouvertures.h"
#include "linux/son/service_bip_alsa.h"
#include "linux/son/suivi_son.h"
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
    const auto bip = Duree([] { Service_bip_alsa().Bip(1000, 300); });
    EXPECT_GE(bip, 300ms);
    EXPECT_LT(bip, 300ms + Service_bip_alsa::marge_fin + 1s);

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
    // While that opening waits on the server, the next is refused without a thread more.
    const std::size_t threads = Nombre_threads();
    EXPECT_EQ(fige.Jouer(), static_cast<Resultat_wave>(ETIMEDOUT));
    EXPECT_LE(Nombre_threads(), threads);
    // Releasing the clip that was playing does not wait on the server either.
    EXPECT_LT(Duree([&] { en_cours.Liberer(); }), 500ms);
    const auto bip = Duree([] { Service_bip_alsa().Bip(1000, 100); });
    EXPECT_GE(bip, 100ms);
    EXPECT_LT(bip, 100ms + Service_bip_alsa::marge_fin + 1s);

    Serveur_son::Reprendre();
    Clip_long reprise(wave);
    ASSERT_TRUE(Attendre_que([&] { return reprise.Jouer() == 0; }, 10s));
    EXPECT_TRUE(Attendre_que([&] { return Fait(reprise.entete); }, 10s));
    reprise.Liberer();
}

// An opening stuck on the server does not refuse every later one for as long as it stays
// stuck: after a pause one more is tried, since the server may have left only that stream
// unanswered; a frozen server holds at most so many threads.
TEST_F(SonServeur, ServeurFigeUneNouvelleOuvertureEssayeeApresLeDelai) {
    Serveur_son::Figer();
    const auto ouvrir = [&] {
        Clip_long clip(presse);
        Resultat_wave refus = 0;
        const auto attente = Duree([&] { refus = clip.Jouer(); });
        EXPECT_EQ(refus, static_cast<Resultat_wave>(ETIMEDOUT));
        return attente;
    };
    // Each row: waited for the bound, or refused at once.
    const bool attendues[] = {true, false, true, false};
    static_assert(std::size(attendues) == 2 * Suivi_son::ouvertures_bloquees_max);
    for (std::size_t i = 0; i < std::size(attendues); ++i) {
        SCOPED_TRACE(i);
        if (i == 2) {
            std::this_thread::sleep_for(Suivi_son::delai_nouvel_essai);
        }
        const auto attente = ouvrir();
        if (attendues[i]) {
            EXPECT_GE(attente, Peripherique_wave_son::borne_ouverture_normale);
        } else {
            EXPECT_LT(attente, Peripherique_wave_son::borne_ouverture_normale);
        }
        EXPECT_LT(attente, 1s);
    }
    // Past the pause again: behind ALSA the opens stay stuck, as many as allowed, and the next
    // is refused at once; the server's own client gives up by itself once its server has not
    // answered for a while, and the next open is tried.
    std::this_thread::sleep_for(Suivi_son::delai_nouvel_essai);
    const auto attente = ouvrir();
    if (Client_natif()) {
        EXPECT_GE(attente, Peripherique_wave_son::borne_ouverture_normale);
    } else {
        EXPECT_LT(attente, Peripherique_wave_son::borne_ouverture_normale);
    }

    Serveur_son::Reprendre();
    Clip_long reprise(presse);
    ASSERT_TRUE(Attendre_que([&] { return reprise.Jouer() == 0; }, 20s));
    EXPECT_TRUE(Attendre_que([&] { return Fait(reprise.entete); }, 10s));
    reprise.Liberer();
}

// A device that has played a clip holds streams opened in advance; warm, it hands them over.
void Chauffer(Peripherique_wave_son& peripherique) {
    Clip_long clip(peripherique);
    clip.octets.resize(50);
    clip.entete.longueur = 50;
    ASSERT_EQ(clip.Jouer(), 0u);
    EXPECT_TRUE(Attendre_que([&] { return Fait(clip.entete); }, 10s));
    clip.Liberer();
    ASSERT_TRUE(Attendre_que(
        [&] { return peripherique.Ouvertures_d_avance_pretes() == Spares_apres_un_clip(); }, 10s));
}

// The streams opened in advance died with the server; each finds it out, on its own thread,
// and opens afresh: the first clip after the server's return is heard, and the next.
TEST_F(SonServeur, ServeurRedemarreLePremierClipEstEntendu) {
    Chauffer(wave);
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

// A stream opened in advance may take a clip that a frozen server never plays; no call waits
// on the server beyond the bound, and once it answers again clips are heard.
TEST_F(SonServeur, ServeurFigeLesOuverturesDAvanceNAttendentPasAuDelaDeLaBorne) {
    Chauffer(presse);
    Serveur_son::Figer();
    std::vector<std::unique_ptr<Clip_long>> clips;
    for (int i = 0; i < 4; ++i) {
        clips.push_back(std::make_unique<Clip_long>(presse));
        EXPECT_LT(Duree([&] { clips.back()->Jouer(); }), 1s);
    }
    for (const auto& clip : clips) {
        EXPECT_LT(Duree([&] { clip->Liberer(); }), 500ms);
    }
    Serveur_son::Reprendre();
    Clip_long reprise(presse);
    ASSERT_TRUE(Attendre_que([&] { return reprise.Jouer() == 0; }, 20s));
    EXPECT_TRUE(Attendre_que([&] { return Fait(reprise.entete); }, 10s));
    reprise.Liberer();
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
