// The volume unit through the real libasound on a richer card than a sound server shows:
// the tests' own card, whose values live in a file.
#include <gtest/gtest.h>

#include "linux/mixer_carte.h"

namespace okavire::test {
namespace {

const Description_carte carte_riche = {
    "Master Playback Volume|int|0|65535|40000 40000", "Master Playback Switch|bool|0|1|0 0",
    "Bass Playback Volume|int|0|65535|30000",         "Treble Playback Volume|int|0|65535|20000",
    "PCM Playback Volume|int|0|65535|50000 50000",    "PCM Playback Switch|bool|0|1|0 0",
    "Line Playback Volume|int|0|65535|30000 30000",   "Line Playback Switch|bool|0|1|1 1",
    "Mic Playback Volume|int|0|65535|20000 20000",    "Mic Playback Switch|bool|0|1|1 1",
    "CD Playback Volume|int|0|65535|10000 10000",     "CD Playback Switch|bool|0|1|1 1",
    "Capture Volume|int|0|65535|5000 5000",           "Capture Switch|bool|0|1|1 1",
    "Line Capture Volume|int|0|65535|12000 12000",    "Capture Source|enum:Mic,Line,CD|0|2|0 0",
};

// The same card with a capture switch on each input, any of them on together.
Description_carte Carte_a_interrupteurs() {
    Description_carte carte(carte_riche.begin(), carte_riche.end() - 1);
    carte.push_back("Mic Capture Switch|bool|0|1|1 1");
    carte.push_back("Line Capture Switch|bool|0|1|0 0");
    carte.push_back("CD Capture Switch|bool|0|1|1 1");
    return carte;
}

// The card set for speech: master, tone and wave-out full and unmuted, the inputs muted, the
// line input recorded at full level; the compact disc and the capture level untouched.
Valeurs_carte Reglee_pour_la_parole(Valeurs_carte valeurs) {
    valeurs["Master Playback Volume"] = {65535, 65535};
    valeurs["Master Playback Switch"] = {1, 1};
    valeurs["Bass Playback Volume"] = {65535};
    valeurs["Treble Playback Volume"] = {65535};
    valeurs["PCM Playback Volume"] = {65535, 65535};
    valeurs["PCM Playback Switch"] = {1, 1};
    valeurs["Line Playback Volume"] = {65535, 65535};
    valeurs["Line Playback Switch"] = {0, 0};
    valeurs["Mic Playback Switch"] = {0, 0};
    valeurs["Line Capture Volume"] = {65535, 65535};
    return valeurs;
}

// What was written to the card, each control once with its final value: ALSA sets the
// channels of a control one after the other, each in a write of its own.
std::vector<std::string> Changements(const std::vector<std::string>& ecritures) {
    std::vector<std::string> changements;
    const auto nom = [](const std::string& ecriture) {
        return ecriture.substr(0, ecriture.find('='));
    };
    for (const std::string& ecriture : ecritures) {
        if (!changements.empty() && nom(changements.back()) == nom(ecriture)) {
            changements.pop_back();
        }
        changements.push_back(ecriture);
    }
    return changements;
}

TEST(MixerCarte, LePremierDemarrageRegleLaCarteEtLeDepartLaRendTelleQuelle) {
    Carte_de_test carte(carte_riche);
    const Valeurs_carte avant = carte.Valeurs();
    Politique_mixer politique;
    politique.Demarrer();
    EXPECT_TRUE(politique.journal.Lignes().empty());
    Valeurs_carte attendu = Reglee_pour_la_parole(avant);
    attendu["Capture Source"] = {1, 1};
    EXPECT_EQ(carte.Valeurs(), attendu);

    // The recording source remembered is the line input's own recording line.
    Info_ligne source;
    ASSERT_EQ(politique.carte.Ligne_par_id(politique.mixer.Source_enregistrement(), source), 0u);
    EXPECT_EQ(source.type_composant, composant::source_ligne);
    EXPECT_EQ(source.nom_court, "Line");

    politique.Quitter();
    EXPECT_EQ(carte.Valeurs(), avant);
}

TEST(MixerCarte, UneListeDInterrupteursDeCaptureEnregistreLaSeuleEntreeLigne) {
    Carte_de_test carte(Carte_a_interrupteurs());
    const Valeurs_carte avant = carte.Valeurs();
    Politique_mixer politique;
    politique.Demarrer();
    Valeurs_carte attendu = Reglee_pour_la_parole(avant);
    attendu["Mic Capture Switch"] = {0, 0};
    attendu["Line Capture Switch"] = {1, 1};
    attendu["CD Capture Switch"] = {0, 0};
    EXPECT_EQ(carte.Valeurs(), attendu);
    politique.Quitter();
    EXPECT_EQ(carte.Valeurs(), avant);
}

// Another program changes the card while the editor runs: the leaving writes back exactly
// the values saved at start-up, and only those.
TEST(MixerCarte, LeDepartNEcritQueCeQuiAEteSauve) {
    Carte_de_test carte(carte_riche);
    Politique_mixer politique;
    politique.Demarrer();
    carte.Changer("Master Playback Volume", {1234, 1234});
    carte.Changer("CD Playback Volume", {777, 777});
    politique.Pas(2);
    EXPECT_EQ(carte.Valeurs()["Master Playback Volume"], (std::vector<long>{32767, 32767}));
    carte.Changer("Master Playback Volume", {999, 999});
    carte.Oublier_ecritures();

    politique.Quitter();
    const std::vector<std::string> changements = {
        "Capture Source=0 0",
        "Line Capture Volume=12000 12000",
        "Master Playback Switch=0 0",
        "Master Playback Volume=40000 40000",
        "Bass Playback Volume=30000",
        "Treble Playback Volume=20000",
        "PCM Playback Switch=0 0",
        "PCM Playback Volume=50000 50000",
        "Line Playback Switch=1 1",
        "Mic Playback Switch=1 1",
        "Line Playback Volume=30000 30000",
    };
    EXPECT_EQ(Changements(carte.Ecritures()), changements);
    EXPECT_EQ(carte.Valeurs()["CD Playback Volume"], (std::vector<long>{777, 777}));
}

TEST(MixerCarte, SansMixerLeSignalEtLeMessageEtRienNEstTouche) {
    Carte_de_test carte(carte_riche, true);
    const Valeurs_carte avant = carte.Valeurs();
    Politique_mixer politique;
    politique.Demarrer();
    EXPECT_EQ(politique.journal.Lignes(),
              (std::vector<std::string>{"tone 1000 300", "box Pas de mixer trouvé!"}));
    politique.Pas(2);
    politique.Quitter();
    EXPECT_EQ(politique.journal.Lignes().size(), 2u);
    EXPECT_TRUE(carte.Ecritures().empty());
    EXPECT_EQ(carte.Valeurs(), avant);
}

} // namespace
} // namespace okavire::test
