/*
 * Checks the low-level mixer calls against a simulated card: percentages turned into values,
 * mutes, tables capped at 49 entries, failed calls, and lists sent through shared slots. Each test
 * starts with the structures allocated and a two-channel speaker line as the current one; its
 * outcome is read from the card's values, the last result code or the journal, which shows the
 * words sent. State carries over between calls: the current line decides how many channels later
 * writes send, and the list slots keep what the last read left.
 */
#include <gtest/gtest.h>

#include <array>
#include <stdexcept>

#include "core/mixer/fonctions_mixer_primitives.h"
#include "simulation/materiel_simule.h"
#include "simulation/mixer_simule.h"

namespace okavire {
namespace {

using simulation::Appel_mixer;
using simulation::Controle_simule;
using simulation::Element_simule;
using simulation::Mixer_simule;

constexpr std::uint32_t ligne_hp = 1;
constexpr std::uint32_t volume = 11;
constexpr std::uint32_t liste = 12;

// The primitives between an allocation and a release, on a card with one destination.
class PrimitivesMixer : public ::testing::Test {
  protected:
    void SetUp() override {
        carte.Ajouter_destination(ligne_hp, composant::destination_haut_parleurs, "Master");
        carte.Ajouter_controle(ligne_hp, {.identifiant = volume, .type = type_controle::volume});
        mixer.Allouer_structures();
        Rendre_courante(ligne_hp);
    }

    // The line read becomes the current one, whose channels the value calls send.
    void Rendre_courante(std::uint32_t id_ligne) {
        std::uint32_t nombre = 0;
        std::uint8_t trouvee = 0;
        mixer.Lire_ligne(id_ligne, nombre, trouvee);
        // ASSERT_EQ leaves only this helper, so a test whose line is not found goes on, with the
        // failure recorded.
        ASSERT_EQ(trouvee, 1);
    }

    // A list control of so many items on a line of so many channels, not uniform.
    void Ajouter_liste(std::uint32_t id_ligne, std::uint32_t items) {
        Controle_simule controle{.identifiant = liste, .type = type_controle::liste_mixage};
        for (std::uint32_t i = 0; i < items; ++i) {
            // Identifiers from 100 up let a test tell an identifier left in a slot from a value of
            // 0 or 1.
            controle.elements.push_back({100 + i, "Item"});
        }
        carte.Ajouter_controle(id_ligne, controle);
    }

    simulation::Journal journal;
    Mixer_simule carte{journal};
    Primitives_mixer mixer{carte};
    std::array<std::uint32_t, MAX_CONTROLES> id_elements{};
};

// The result is a share of the span, without the minimum: 10 to 110 at 50 % gives 50, not 60. For
// a span of 65535 the product comes first, 65535 x 16 / 100 = 10485; for 65536 the division does,
// 65536 / 100 = 655, then 655 x 100 = 65500, so 100 % falls short of the maximum.
TEST_F(PrimitivesMixer, UnPourcentageDonneUneValeurDeLEtendueQuiCompteDepuisZero) {
    struct Cas {
        std::uint32_t minimum, maximum, pourcentage, attendu;
    };
    const Cas cas[] = {
        {0, 65535, 100, 65535}, {0, 65535, 50, 32767},  {0, 65535, 25, 16383},
        {0, 65535, 20, 13107},  {0, 65535, 16, 10485},  {0, 65535, 10, 6553},
        {0, 65535, 8, 5242},    {0, 65535, 0, 0},       {10, 110, 50, 50},
        {0, 100000, 25, 25000}, {0, 65536, 100, 65500},
    };
    for (const Cas& c : cas) {
        mixer.Ecrire_volume(volume, c.pourcentage, c.pourcentage, c.minimum, c.maximum);
        EXPECT_EQ(carte.Valeurs(volume), (std::vector<std::uint32_t>{c.attendu, c.attendu}))
            << c.minimum << "-" << c.maximum << " at " << c.pourcentage << " %";
    }
    mixer.Ecrire_volume(volume, 20, 100, 0, 65535);
    EXPECT_EQ(carte.Valeurs(volume), (std::vector<std::uint32_t>{13107, 65535}));
}

TEST_F(PrimitivesMixer, SeulLaValeurUnCoupeLeSon) {
    carte.Ajouter_controle(
        ligne_hp,
        {.identifiant = 13, .type = type_controle::muet, .uniforme = true, .valeurs = {1}});
    // 1 comes first so that 2 has a mute to clear.
    for (const std::uint8_t valeur : {1, 2, 0, 255}) {
        mixer.Ecrire_muet(13, valeur);
        EXPECT_EQ(carte.Valeurs(13)[0], valeur == 1 ? 1u : 0u) << int{valeur};
    }
}

TEST_F(PrimitivesMixer, UneLigneDeSoixanteControlesEnAnnonceQuaranteNeuf) {
    carte.Ajouter_destination(2, composant::destination_enregistrement, "Capture");
    for (std::uint32_t k = 0; k < 60; ++k) {
        carte.Ajouter_controle(2, {.identifiant = 200 + k, .type = type_controle::volume});
    }
    std::uint32_t id = 0, nombre_controles = 0;
    std::uint8_t ligne_trouvee = 0;
    mixer.Trouver_ligne(composant::destination_enregistrement, id, nombre_controles, ligne_trouvee);
    EXPECT_EQ(nombre_controles, 49u);
    std::uint32_t nombre = 0;
    std::uint8_t trouvee = 0;
    mixer.Lire_ligne(2, nombre, trouvee);
    EXPECT_EQ(nombre, 49u);

    // Even a count beyond the table asks for no more than it holds.
    mixer.Lire_controles(2, 60);
    EXPECT_EQ(mixer.Dernier_resultat(), 0);
    EXPECT_EQ(mixer.Controle_lu(48).identifiant, 248u);
}

TEST_F(PrimitivesMixer, UneRechercheEchoueeLaisseLaLigneCouranteEtGardeLesSeizeBitsBas) {
    carte.Ajouter_destination(7, composant::destination_enregistrement, "Mono", 1);
    Rendre_courante(7);
    std::uint32_t id = 7, nombre_controles = 3;
    std::uint8_t ligne_trouvee = 1;
    // Of 0x12345 the low sixteen bits, 0x2345, are kept. The current line has one channel where
    // the fixture's has two, so a change of current line would show.
    carte.Faire_echouer(Appel_mixer::ligne_par_type, composant::destination_haut_parleurs, 0x12345);
    mixer.Trouver_ligne(composant::destination_haut_parleurs, id, nombre_controles, ligne_trouvee);
    EXPECT_EQ(ligne_trouvee, 0);
    EXPECT_EQ(mixer.Dernier_resultat(), 0x2345);
    EXPECT_EQ(id, 7u);
    EXPECT_EQ(nombre_controles, 3u);
    EXPECT_EQ(mixer.Canaux_ligne(), 1u);

    mixer.Lire_controles(ligne_hp, 1);
    const Info_controle avant = mixer.Controle_lu(0);
    carte.Faire_echouer(Appel_mixer::controles, ligne_hp);
    // With a second control on the card, a read that went through would fill slot 1; the failed
    // one leaves both slots as they were.
    carte.Ajouter_controle(ligne_hp, {.identifiant = 99, .type = type_controle::muet});
    mixer.Lire_controles(ligne_hp, 2);
    EXPECT_NE(mixer.Dernier_resultat(), 0);
    EXPECT_EQ(mixer.Controle_lu(0).identifiant, avant.identifiant);
    EXPECT_EQ(mixer.Controle_lu(1).identifiant, 0u);
}

// A list's values travel in the first word of the list slots: after a read of the texts a
// write sends the other items' line identifiers; after a value read, their values.
TEST_F(PrimitivesMixer, LesValeursDUneListePassentParLePremierMotDesEmplacements) {
    carte.Ajouter_destination(3, composant::destination_enregistrement, "Mono", 1);
    Rendre_courante(3);
    // The list sits on the two-channel speaker line but the current line is mono, so one value per
    // item travels. Items are numbered from 1, and the 7 of item 2 reads back as 1.
    Ajouter_liste(ligne_hp, 3);
    carte.Valeurs(liste) = {0, 7, 1};
    std::uint8_t valeurs[3] = {9, 9, 9};
    for (std::uint32_t i = 1; i <= 3; ++i) {
        mixer.Lire_element(liste, i, false, 3, valeurs[i - 1]);
    }
    EXPECT_EQ(valeurs[0], 0);
    EXPECT_EQ(valeurs[1], 1);
    EXPECT_EQ(valeurs[2], 1);

    mixer.Lire_noms_elements(liste, 3, false, id_elements);
    EXPECT_EQ(id_elements[2], 102u);
    // Item 1 gets the 1 asked for; 101 and 102 are what the read of the names left in the slots of
    // items 2 and 3.
    mixer.Ecrire_element(liste, 1, false, 3, 1);
    EXPECT_EQ(journal.Lignes().back(), "mixer set 12 1 101 102");
}

// Items times channels beyond the 49 slots go as one channel for all; more than 49 items
// are not sent at all.
TEST_F(PrimitivesMixer, UneListeTropLonguePourLesEmplacementsNeDebordePas) {
    carte.Ajouter_destination(2, composant::destination_enregistrement, "Capture");
    Ajouter_liste(2, 30);
    mixer.Lire_noms_elements(liste, 30, false, id_elements);
    EXPECT_EQ(mixer.Dernier_resultat(), 0);
    EXPECT_EQ(id_elements[29], 129u);
    // 30 items on two channels make 60 values, more than 49, so one set of 30 is sent and the card
    // applies it to both channels: item 30 lands at index 29 and at 30 + 29 = 59.
    mixer.Ecrire_element(liste, 30, false, 30, 1);
    EXPECT_EQ(mixer.Dernier_resultat(), 0);
    EXPECT_EQ(carte.Valeurs(liste)[29], 1u); // first channel
    EXPECT_EQ(carte.Valeurs(liste)[59], 1u); // second channel

    std::uint8_t valeur = 0;
    const std::size_t ecritures = journal.Lignes().size();
    mixer.Lire_noms_elements(liste, 60, false, id_elements);
    EXPECT_EQ(mixer.Dernier_resultat(), resultat_liste_trop_longue);
    // Refused calls leave the journal as it was: 60 items exceed the slots, item 0 is below the
    // first, and item 31 is beyond the last of 30.
    mixer.Ecrire_element(liste, 50, false, 60, 1);
    mixer.Ecrire_element(liste, 0, false, 30, 1);
    mixer.Lire_element(liste, 31, false, 30, valeur);
    EXPECT_EQ(mixer.Dernier_resultat(), resultat_liste_trop_longue);
    EXPECT_EQ(journal.Lignes().size(), ecritures);
}

TEST_F(PrimitivesMixer, UnVolumeDePlusDeDeuxCanauxPartSurUnSeulCanal) {
    carte.Ajouter_destination(2, composant::destination_enregistrement, "Surround", 6);
    carte.Ajouter_controle(2, {.identifiant = 21, .type = type_controle::volume});
    Rendre_courante(2);
    mixer.Ecrire_volume(21, 50, 50, 0, 65535);
    EXPECT_EQ(mixer.Dernier_resultat(), 0);
    EXPECT_EQ(carte.Valeurs(21), std::vector<std::uint32_t>(6, 32767));
    // The restore also sends a single value above two channels: the first, 100; the 200 is
    // dropped.
    mixer.Remettre_volume(21, 6, 100, 200);
    EXPECT_EQ(journal.Lignes().back(), "mixer set 21 100");
}

TEST_F(PrimitivesMixer, AucunAppelHorsDUnePeriodeDeReglage) {
    mixer.Liberer_structures();
    EXPECT_FALSE(mixer.Structures_allouees());
    EXPECT_THROW(mixer.Ecrire_muet(volume, 1), std::logic_error);
}

} // namespace
} // namespace okavire
