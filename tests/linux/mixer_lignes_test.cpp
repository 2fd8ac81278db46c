// How the tests' own card looks through the mixer device: the lines and controls the volume
// unit finds, and what it does not find.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "linux/mixer_carte.h"

namespace okavire::test {
namespace {

// Each element has a case of its own: bounds that don't start at 0 (PCM), a single channel (Bass,
// Line's switch), a line with both playback and capture (Line), and an input that exists only as
// an item of the recording list (Mic).
const Description_carte carte = {
    "Master Playback Volume|int|0|65535|40000 40000",
    "Master Playback Switch|bool|0|1|0 0",
    "Bass Playback Volume|int|0|100|30",
    "PCM Playback Volume|int|10|110|50 50",
    "Line Playback Switch|bool|0|1|1",
    "Capture Volume|int|0|31|5 5",
    "Line Capture Volume|int|0|31|12 12",
    "Capture Source|enum:Mic,Line|0|1|0 0",
};

// The control types are compared in order, so a line that gives the right controls in another
// order fails.
struct Ligne_attendue {
    std::uint32_t type;
    const char* nom;
    std::uint32_t canaux;
    std::vector<std::uint32_t> types_controles;
};

TEST(MixerLignes, LesElementsDeLaCarteDeviennentDesLignes) {
    // The card comes first so that the mixer opens it and not the machine's own; being destroyed
    // in reverse order, the mixer also goes before the card's folder does.
    Carte_de_test carte_test(carte);
    systeme::Mixer_alsa mixer;
    ASSERT_EQ(mixer.Nombre_peripheriques(), 1u);
    // Bass has no line of its own but is a control of the Master line, which keeps 2 channels
    // although Bass has one. Mic has no controls at all and is still a line, because the recording
    // list names it.
    const Ligne_attendue attendues[] = {
        {composant::destination_haut_parleurs,
         "Master",
         2,
         {type_controle::volume, type_controle::muet, type_controle::basses}},
        {composant::source_wave, "PCM", 2, {type_controle::volume}},
        {composant::source_ligne, "Line", 1, {type_controle::muet}},
        {composant::destination_enregistrement,
         "Capture",
         2,
         {type_controle::volume, type_controle::liste_choix}},
        {composant::source_microphone, "Mic", 2, {}},
    };
    for (const Ligne_attendue& attendue : attendues) {
        Info_ligne ligne;
        ASSERT_EQ(mixer.Ligne_par_type(attendue.type, ligne), 0u) << attendue.nom;
        EXPECT_EQ(ligne.nom_court, attendue.nom);
        EXPECT_EQ(ligne.canaux, attendue.canaux) << attendue.nom;
        // Sized from the count the line itself announces, so that count is checked along with the
        // types.
        std::vector<Info_controle> controles(ligne.controles);
        ASSERT_EQ(mixer.Lire_controles(ligne.id_ligne, controles), 0u);
        std::vector<std::uint32_t> types;
        for (const Info_controle& controle : controles) {
            types.push_back(controle.type);
        }
        EXPECT_EQ(types, attendue.types_controles) << attendue.nom;
    }

    // Ranges and values are the element's own; a value sent on one channel drives both.
    Info_ligne pcm;
    mixer.Ligne_par_type(composant::source_wave, pcm);
    std::array<Info_controle, 1> volume;
    mixer.Lire_controles(pcm.id_ligne, volume);
    EXPECT_EQ(volume[0].minimum, 10u);
    EXPECT_EQ(volume[0].maximum, 110u);
    // 60 lies within 10 to 110 and differs from the 50 the card starts with, so finding 60 60
    // proves both that the write arrived unscaled and that it reached the second channel.
    const std::uint32_t soixante = 60;
    EXPECT_EQ(mixer.Ecrire_valeurs(volume[0].identifiant, 1, 0, {&soixante, 1}), 0u);
    EXPECT_EQ(carte_test.Valeurs()["PCM Playback Volume"], (std::vector<long>{60, 60}));

    // The recording list names each item's recording line.
    Info_ligne enregistrement;
    mixer.Ligne_par_type(composant::destination_enregistrement, enregistrement);
    // Two entries, the volume and then the list, in the order checked above; hence index 1 below.
    std::array<Info_controle, 2> controles;
    mixer.Lire_controles(enregistrement.id_ligne, controles);
    std::array<Texte_element, 2> textes;
    ASSERT_EQ(mixer.Lire_textes(controles[1].identifiant, 1, 2, textes), 0u);
    // Looked up by name, so the test doesn't depend on the order in which the items are given.
    const auto line = std::find_if(textes.begin(), textes.end(),
                                   [](const Texte_element& texte) { return texte.nom == "Line"; });
    ASSERT_NE(line, textes.end());
    Info_ligne ligne_enregistree;
    // param1 holds the identifier of the item's recording line. That line has one control, from
    // "Line Capture Volume", and shares the destination of the recording line, unlike the playback
    // side of Line.
    ASSERT_EQ(mixer.Ligne_par_id(line->param1, ligne_enregistree), 0u);
    EXPECT_EQ(ligne_enregistree.type_composant, composant::source_ligne);
    EXPECT_EQ(ligne_enregistree.destination, enregistrement.destination);
    EXPECT_EQ(ligne_enregistree.controles, 1u);

    // Read again, the card keeps its identifiers.
    ASSERT_EQ(mixer.Nombre_peripheriques(), 1u);
    // The identifiers obtained before the second count must still be good, since the volume unit
    // may remember one and use it later.
    Info_ligne relue;
    ASSERT_EQ(mixer.Ligne_par_type(composant::source_wave, relue), 0u);
    EXPECT_EQ(relue.id_ligne, pcm.id_ligne);
    std::array<Info_controle, 1> volume_relu;
    mixer.Lire_controles(relue.id_ligne, volume_relu);
    EXPECT_EQ(volume_relu[0].identifiant, volume[0].identifiant);
}

// What the card lacks is not found, with a result whose low 16 bits are not zero.
TEST(MixerLignes, CeQueLaCarteNAPasNEstPasTrouve) {
    // The card itself opens normally, so each failure below comes from the item asked for and not
    // from a missing mixer.
    Carte_de_test carte_test(carte);
    systeme::Mixer_alsa mixer;
    ASSERT_EQ(mixer.Nombre_peripheriques(), 1u);
    Info_ligne ligne;
    std::uint32_t valeur = 0;
    std::array<Info_controle, 1> controle;
    // One request for each way of reaching something, each naming a type, an identifier or a
    // position that this card doesn't have.
    const Resultat_mixer resultats[] = {
        mixer.Ligne_par_type(composant::source_auxiliaire, ligne),
        mixer.Ligne_par_id(9999, ligne),
        mixer.Ligne_par_source(0, 9, ligne),
        mixer.Lire_controles(9999, controle),
        mixer.Lire_valeurs(9999, 1, 0, {&valeur, 1}),
        mixer.Ecrire_valeurs(9999, 1, 0, {&valeur, 1}),
    };
    // Testing the whole result would be weaker: 0x10000 is not zero, yet its low 16 bits are, and
    // it would fail here.
    for (const Resultat_mixer resultat : resultats) {
        EXPECT_NE(resultat & 0xFFFF, 0u);
    }
}

} // namespace
} // namespace okavire::test
