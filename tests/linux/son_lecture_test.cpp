// The wave device against the private sound server: what is played comes back
// from the null sink's monitor.
#include <gtest/gtest.h>

#include <sched.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "linux/son/choix_flux.h"
#include "linux/son/peripherique_wave_son.h"
#include "son_outils.h"

namespace okavire::systeme {
namespace {

using namespace essai;

constexpr std::size_t octets_par_seconde = 11025;
constexpr std::uint8_t silence = 128;
// These tests are about what is played, not about the bound: a loaded machine may take
// longer than the program's bound to open a stream.
constexpr auto borne_patiente = std::chrono::milliseconds(5000);

// One clip through the calls the editor makes: open, prepare, write; then reset, unprepare
// and close. The clip's bytes live as long as the editor's would.
struct Clip {
    Clip(Peripherique_wave_son& wave, std::string octets_clip)
        : peripherique(wave), octets(std::move(octets_clip)) {
        entete.donnees = reinterpret_cast<const std::uint8_t*>(octets.data());
        entete.longueur = static_cast<std::uint32_t>(octets.size());
    }
    Resultat_wave Jouer() {
        if (const Resultat_wave ouverture = peripherique.Ouvrir(poignee, 0, Format_wave{});
            ouverture != 0) {
            return ouverture;
        }
        ouvert = true;
        const Resultat_wave preparation = peripherique.Preparer_entete(poignee, entete);
        return preparation != 0 ? preparation : peripherique.Ecrire(poignee, entete);
    }
    void Liberer() {
        if (ouvert) {
            EXPECT_EQ(peripherique.Reinitialiser(poignee), 0u);
            EXPECT_EQ(peripherique.Retirer_entete(poignee, entete), 0u);
            EXPECT_EQ(peripherique.Fermer(poignee), 0u);
            ouvert = false;
        }
    }
    ~Clip() { Liberer(); }

    Peripherique_wave_son& peripherique;
    std::string octets;
    Entete_wave entete;
    Poignee_wave poignee = 0;
    bool ouvert = false;
};

std::string Rampe(std::size_t taille) {
    std::string octets(taille, '\0');
    for (std::size_t i = 0; i < taille; ++i) {
        octets[i] = static_cast<char>(1 + (i * 7) % 254);
    }
    return octets;
}

// The two routes to the server: its own client library, which the device takes where a server
// answers, and ALSA's `default` PCM, the path that works everywhere.
struct Route {
    const char* nom;
    Ouvreur_flux ouvreur;
};

class SonRoute : public testing::TestWithParam<Route> {
  protected:
    Peripherique_wave_son wave{borne_patiente, GetParam().ouvreur};
};

INSTANTIATE_TEST_SUITE_P(, SonRoute,
                         testing::Values(Route{"client_du_serveur", Ouvrir_flux_son},
                                         Route{"alsa", Ouvrir_flux_alsa}),
                         [](const auto& route) { return std::string(route.param.nom); });

TEST_P(SonRoute, LeClipEstEntenduTelQuelPuisMarqueFait) {
    Capture_moniteur capture;
    Clip clip(wave, Rampe(octets_par_seconde / 2));
    const auto debut = Horloge::now();
    ASSERT_EQ(clip.Jouer(), 0u);
    EXPECT_EQ(wave.Clips_en_cours(), 1u);
    ASSERT_TRUE(Attendre_que([&] { return Fait(clip.entete); }, 10s));
    const auto duree = Horloge::now() - debut;
    // Not before the half second of the clip, and not long after.
    EXPECT_GE(duree, 480ms);
    EXPECT_LT(duree, 2s);
    EXPECT_EQ(wave.Clips_en_cours(), 0u);
    ASSERT_TRUE(capture.Prolonger(octets_par_seconde / 10));
    EXPECT_NE(capture.Octets().find(clip.octets), std::string::npos);
    clip.Liberer();
    EXPECT_EQ(clip.entete.drapeaux.load(), Entete_wave::fait);
}

// The lines of a pactl listing that hold the text.
std::vector<std::string> Lignes_pactl(const char* commande, const char* texte) {
    FILE* sortie = popen(commande, "r");
    std::vector<std::string> lignes;
    char ligne[512];
    while (sortie != nullptr && std::fgets(ligne, sizeof ligne, sortie) != nullptr) {
        if (std::strstr(ligne, texte) != nullptr) {
            lignes.emplace_back(ligne);
        }
    }
    if (sortie != nullptr) {
        pclose(sortie);
    }
    return lignes;
}

// The streams the sound server holds, each named by its number, and those of them corked
// (paused).
std::vector<std::string> Numeros_des_flux() {
    return Lignes_pactl("pactl list sink-inputs", "Sink Input #");
}

std::size_t Flux_du_serveur() {
    return Numeros_des_flux().size();
}

std::size_t Flux_en_lecture() {
    return Lignes_pactl("pactl list sink-inputs", "Corked: no").size();
}

bool Puits_au_repos() {
    return Lignes_pactl("pactl list sinks short", "RUNNING").empty();
}

// Once the editor is idle, a little after its last clip, the server holds one stream of it,
// at rest, and lets its sink idle; the next clip wakes it and is heard whole. Typing makes no
// stream for each key: the same one serves every clip. (A capture of the sink's monitor would
// keep the sink running: it starts once the sink has been seen at rest.)
TEST_P(SonRoute, UnSeulFluxSertTousLesClipsEtSeReposeEnsuite) {
    const auto au_repos = [] {
        return Attendre_que(
            [] { return Flux_du_serveur() <= 1 && Flux_en_lecture() == 0 && Puits_au_repos(); },
            Sortie_son::actif_apres_clip + 5s);
    };
    std::vector<std::string> flux;
    for (int i = 0; i < 6; ++i) {
        Clip clip(wave, Rampe(octets_par_seconde / 20));
        ASSERT_EQ(clip.Jouer(), 0u);
        ASSERT_TRUE(Attendre_que([&] { return Fait(clip.entete); }, 10s));
        if (flux.empty()) {
            flux = Numeros_des_flux();
        }
        EXPECT_EQ(Numeros_des_flux(), flux) << "clip " << i;
    }
    EXPECT_EQ(flux.size(), 1u);
    EXPECT_TRUE(au_repos()) << Flux_du_serveur() << " streams, " << Flux_en_lecture() << " playing";

    Capture_moniteur capture;
    Clip suivant(wave, Rampe(octets_par_seconde / 4));
    ASSERT_EQ(suivant.Jouer(), 0u);
    ASSERT_TRUE(Attendre_que([&] { return Fait(suivant.entete); }, 10s));
    ASSERT_TRUE(capture.Prolonger(octets_par_seconde / 10));
    EXPECT_NE(capture.Octets().find(suivant.octets), std::string::npos);
}

// Another program on the server, started with these arguments, its output thrown away, and
// stopped by process id.
class Autre_programme {
  public:
    explicit Autre_programme(std::vector<const char*> arguments) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        arguments.push_back(nullptr);
        EXPECT_EQ(posix_spawnp(&pid_, arguments[0], &actions, nullptr,
                               const_cast<char**>(arguments.data()), environ),
                  0);
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Autre_programme() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    Autre_programme(const Autre_programme&) = delete;
    Autre_programme& operator=(const Autre_programme&) = delete;

  private:
    pid_t pid_ = -1;
};

// Music: silence through the server's pulse side, a stream that keeps the sink running at the
// cycle it asks for (21 ms).
std::unique_ptr<Autre_programme> Musique() {
    return std::make_unique<Autre_programme>(
        std::vector<const char*>{"pacat", "--playback", "--raw", "--format=s16le", "--rate=48000",
                                 "--channels=1", "--latency-msec=21", "/dev/zero"});
}

// While another program plays, the stream stays active between clips, silent, so that the
// graph keeps the short cycle for the next key and no stream of ours leaves a running graph;
// the clips are heard whole. Once that program stops (and the capture with it), the stream
// rests and the sink idles.
TEST(SonLecture, AcoteDUnAutreProgrammeLeFluxResteActifJusquALaFinDeCeluiCi) {
    if (!Serveur_pipewire()) {
        GTEST_SKIP() << "PulseAudio's corked streams join its next cycle at once";
    }
    Peripherique_wave_son wave{borne_patiente};
    auto musique = Musique();
    ASSERT_TRUE(Attendre_que([] { return Flux_en_lecture() == 1; }, 10s));
    {
        Capture_moniteur capture;
        for (const std::size_t taille :
             {octets_par_seconde / 10, octets_par_seconde / 4, octets_par_seconde / 5}) {
            Clip clip(wave, Rampe(taille));
            ASSERT_EQ(clip.Jouer(), 0u);
            ASSERT_TRUE(Attendre_que([&] { return Fait(clip.entete); }, 10s));
            ASSERT_TRUE(capture.Prolonger(octets_par_seconde / 10));
            EXPECT_NE(capture.Octets().find(clip.octets), std::string::npos) << taille;
            std::this_thread::sleep_for(300ms);
            EXPECT_EQ(Flux_en_lecture(), 2u) << "the music and the editor's stream, kept";
        }
    }
    musique.reset();
    EXPECT_TRUE(Attendre_que(
        [] { return Flux_du_serveur() > 0 && Flux_en_lecture() == 0 && Puits_au_repos(); },
        Sortie_son::actif_apres_clip + 5s))
        << Flux_du_serveur() << " streams, " << Flux_en_lecture() << " playing";
}

// A passive stream, a level meter's, keeps no sink running: the stream rests as alone.
TEST(SonLecture, UnFluxPassifNeGardeRienActif) {
    if (!Serveur_pipewire()) {
        GTEST_SKIP() << "node.passive is PipeWire's";
    }
    Autre_programme mesure({"pw-record", "-P",
                            "{ node.passive = true, stream.capture.sink = true }", "--rate=48000",
                            "--channels=1", "-"});
    // Only once the meter is linked does the clip's stream have a passive stream beside it.
    ASSERT_TRUE(Attendre_que(
        [] { return !Lignes_pactl("pactl list source-outputs", "Source Output #").empty(); }, 10s));
    Peripherique_wave_son wave{borne_patiente};
    Clip clip(wave, Rampe(octets_par_seconde / 10));
    ASSERT_EQ(clip.Jouer(), 0u);
    ASSERT_TRUE(Attendre_que([&] { return Fait(clip.entete); }, 10s));
    EXPECT_TRUE(Attendre_que([] { return Flux_du_serveur() > 0 && Flux_en_lecture() == 0; },
                             Sortie_son::actif_apres_clip + 2s))
        << Flux_en_lecture() << " playing";
}

bool Temps_reel_permis() {
    bool permis = false;
    std::thread([&] {
        const sched_param parametre{.sched_priority = 1};
        permis = sched_setscheduler(0, SCHED_RR, &parametre) == 0;
    }).join();
    return permis;
}

std::size_t Threads_en_temps_reel() {
    std::size_t nombre = 0;
    for (const auto& fil : std::filesystem::directory_iterator("/proc/self/task")) {
        nombre += sched_getscheduler(std::stoi(fil.path().filename())) == SCHED_RR ? 1 : 0;
    }
    return nombre;
}

// Opening a stream holds the processor for long (the sound libraries read their configuration
// and load their modules): in real time it would keep a core from the sound server's threads
// that are not, and their sound would break. The thread that feeds the stream runs in real time,
// and the caller's does not.
TEST(SonLecture, LeFluxSOuvreEnPrioriteNormaleEtSeNourritEnTempsReel) {
    std::mutex mutex;
    std::vector<int> politiques_ouverture;
    Peripherique_wave_son wave{borne_patiente,
                               [&](const Contexte_flux& contexte, std::unique_ptr<Flux_son>& flux) {
                                   {
                                       const std::lock_guard verrou(mutex);
                                       politiques_ouverture.push_back(sched_getscheduler(0));
                                   }
                                   return Ouvrir_flux_son(contexte, flux);
                               }};
    Clip clip(wave, Rampe(octets_par_seconde / 20));
    ASSERT_EQ(clip.Jouer(), 0u);
    ASSERT_TRUE(Attendre_que([&] { return Fait(clip.entete); }, 10s));
    {
        const std::lock_guard verrou(mutex);
        ASSERT_FALSE(politiques_ouverture.empty());
        for (const int politique : politiques_ouverture) {
            EXPECT_EQ(politique, SCHED_OTHER);
        }
    }
    EXPECT_EQ(sched_getscheduler(0), SCHED_OTHER);
    if (Temps_reel_permis()) {
        EXPECT_TRUE(Attendre_que([] { return Threads_en_temps_reel() == 1; }, 2s))
            << Threads_en_temps_reel() << " real-time threads";
    }
}

TEST(SonLecture, DeuxClipsLancesLUnApresLAutreSontMixes) {
    Peripherique_wave_son wave{borne_patiente};
    Capture_moniteur capture;
    Clip premier(wave, std::string(octets_par_seconde / 2, static_cast<char>(silence + 20)));
    Clip second(wave, std::string(octets_par_seconde / 2, static_cast<char>(silence + 30)));
    ASSERT_EQ(premier.Jouer(), 0u);
    ASSERT_EQ(second.Jouer(), 0u);
    EXPECT_EQ(wave.Clips_en_cours(), 2u);
    ASSERT_TRUE(wave.Attendre_fin_des_clips(10s));
    EXPECT_TRUE(Fait(premier.entete) && Fait(second.entete));
    ASSERT_TRUE(capture.Prolonger(octets_par_seconde / 10));
    // The sink adds the two streams: both are heard at once for most of their length.
    const std::string ensemble(octets_par_seconde / 4, static_cast<char>(silence + 50));
    EXPECT_NE(capture.Octets().find(ensemble), std::string::npos);
}

TEST(SonLecture, DesCentainesDeClipsNeLaissentNiThreadNiDescripteur) {
    Peripherique_wave_son wave{borne_patiente};
    const auto un_clip = [&] {
        Clip clip(wave, std::string(50, static_cast<char>(silence + 10)));
        ASSERT_EQ(clip.Jouer(), 0u);
        ASSERT_TRUE(Attendre_que([&] { return Fait(clip.entete); }, 10s));
    };
    // ALSA loads its configuration and plugin once per process, and the stream's threads are
    // made with it.
    for (int i = 0; i < 50; ++i) {
        un_clip();
    }
    ASSERT_TRUE(Attendre_que([&] { return wave.Clips_en_cours() == 0; }, 10s));
    const std::size_t threads = Nombre_threads();
    const std::size_t descripteurs = Nombre_descripteurs();
    for (int i = 0; i < 200; ++i) {
        un_clip();
    }
    EXPECT_TRUE(Attendre_que([&] { return Nombre_threads() <= threads; }, 10s))
        << Nombre_threads() << " threads, " << threads << " before";
    EXPECT_TRUE(Attendre_que([&] { return Nombre_descripteurs() <= descripteurs; }, 10s))
        << Nombre_descripteurs() << " descriptors, " << descripteurs << " before";
}

// Every opening holds a voice of the mixer; past the last one the opening is refused, and
// clips play again once openings are closed.
TEST(SonLecture, AuDelaDesVoixDuMelangeurLOuvertureEstRefusee) {
    Peripherique_wave_son wave{borne_patiente};
    std::vector<Poignee_wave> poignees;
    Resultat_wave refus = 0;
    for (std::size_t i = 0; i <= Melangeur::voix_max && refus == 0; ++i) {
        Poignee_wave poignee = 0;
        refus = wave.Ouvrir(poignee, 0, Format_wave{});
        if (refus == 0) {
            poignees.push_back(poignee);
        }
    }
    EXPECT_NE(refus, 0u);
    EXPECT_EQ(poignees.size(), Melangeur::voix_max);
    EXPECT_EQ(Flux_du_serveur(), 1u);
    for (const Poignee_wave poignee : poignees) {
        EXPECT_EQ(wave.Fermer(poignee), 0u);
    }
    Clip clip(wave, std::string(50, static_cast<char>(silence)));
    EXPECT_EQ(clip.Jouer(), 0u);
}

TEST(SonLecture, UnAppelHorsContratEstRefuseSansToucherAuPeripherique) {
    Peripherique_wave_son wave{borne_patiente};
    Poignee_wave poignee = 0;
    Format_wave seize_bits;
    seize_bits.bits_par_echantillon = 16;
    EXPECT_NE(wave.Ouvrir(poignee, 1, Format_wave{}), 0u);
    EXPECT_NE(wave.Ouvrir(poignee, 0, seize_bits), 0u);
    Entete_wave entete;
    EXPECT_NE(wave.Preparer_entete(42, entete), 0u);
    EXPECT_NE(wave.Ecrire(42, entete), 0u);
    EXPECT_NE(wave.Fermer(42), 0u);
    // A write without a prepare is refused, and nothing plays.
    ASSERT_EQ(wave.Ouvrir(poignee, 0, Format_wave{}), 0u);
    EXPECT_NE(wave.Ecrire(poignee, entete), 0u);
    EXPECT_EQ(wave.Clips_en_cours(), 0u);
    EXPECT_EQ(wave.Fermer(poignee), 0u);
}

void Verifier_peripherique_par_defaut(Peripherique_wave_son& wave) {
    EXPECT_EQ(wave.Nombre_sorties(), 1u);
    EXPECT_EQ(wave.Nombre_entrees(), 1u);
    EXPECT_EQ(wave.Capacites_entree(0), 0u);
    std::uint32_t formats = 0;
    EXPECT_EQ(wave.Capacites_sortie(0, formats), 0u);
    EXPECT_EQ(formats, format_11025_mono_8_bits);
    // No other device: refused, and the bits are left alone.
    formats = 0xF0;
    EXPECT_NE(wave.Capacites_sortie(1, formats), 0u);
    EXPECT_EQ(formats, 0xF0u);
    EXPECT_NE(wave.Capacites_entree(1), 0u);
}

// Asked ahead, as the program starts, or at the time of the check: the same answers, and
// asked ahead the stream is opened for the first clip, at rest.
TEST(SonVerification, LaSortieEtLEntreeParDefautSontVues) {
    for (const bool d_avance : {false, true}) {
        SCOPED_TRACE(d_avance ? "asked ahead" : "asked at the check");
        Peripherique_wave_son wave{borne_patiente};
        if (d_avance) {
            wave.Verifier_d_avance();
            EXPECT_TRUE(Attendre_que([] { return Flux_du_serveur() == 1; }, 10s));
            EXPECT_EQ(Flux_en_lecture(), 0u);
        }
        Verifier_peripherique_par_defaut(wave);
    }
}

} // namespace
} // namespace okavire::systeme
