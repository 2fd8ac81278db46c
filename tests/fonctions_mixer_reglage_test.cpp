/*
 * Runs the whole volume unit on a simulated card, from start-up through volume steps to the
 * restore on leaving, and compares the card's values at each stage. The unit saves a control's
 * value before first changing it, so a test fills the card before Demarrer and expects the same
 * values after Restaurer_mixer. The card, the speaker and the message box write to one journal,
 * where tones and messages can be read in order. A hook on the fixture's card checks that calls
 * come only while the mixer structures are allocated.
 */
#include <gtest/gtest.h>

#include "core/mixer/fonctions_mixer.h"
#include "simulation/interface_simulee.h"
#include "simulation/materiel_simule.h"
#include "simulation/mixer_simule.h"
#include "support/haut_parleur_simule.h"

namespace okavire {
namespace {

using simulation::Appel_mixer;
using simulation::Controle_simule;
using simulation::Mixer_simule;
using namespace simulation::carte_typique;
using Valeurs = std::vector<std::uint32_t>;

constexpr std::uint32_t autre_type = 0x1005; // a source neither line input nor auxiliary

Controle_simule Volume(std::uint32_t id, std::uint32_t valeur) {
    return {.identifiant = id, .type = type_controle::volume, .valeurs = {valeur, valeur}};
}

Controle_simule Muet(std::uint32_t id, std::uint32_t valeur) {
    return {.identifiant = id, .type = type_controle::muet, .uniforme = true, .valeurs = {valeur}};
}

// The volume unit on a simulated card, driven as the start-up, the volume key and the
// leaving drive it.
class ReglageMixer : public ::testing::Test {
  protected:
    void SetUp() override {
        carte.a_chaque_appel = [this] {
            ++appels;
            EXPECT_TRUE(mixer.Structures_allouees());
        };
    }

    void Demarrer() {
        // The input and the step are chosen first because preparing and setting act on those
        // choices; step 1 is 100 %. The structures must be released again once both are done.
        mixer.Choisir_entree(Fonctions_mixer::Entree::ligne, 100);
        mixer.Choisir_pas(1);
        mixer.Activer();
        mixer.Preparer_mixer();
        mixer.Regler_volume();
        EXPECT_FALSE(mixer.Structures_allouees());
    }

    void Pas(std::uint8_t niveau) {
        mixer.Choisir_pas(niveau);
        mixer.Regler_volume();
    }

    simulation::Journal journal;
    Mixer_simule carte{journal};
    support::Haut_parleur_simule sons{journal};
    simulation::Boite_simulee boite{journal};
    Fonctions_mixer mixer{carte, sons.haut_parleur, boite};
    int appels = 0;
};

// The values restored are the typical card's own. In between, the master is unmuted and set to
// full, line and microphone playback are muted, and the recording list moves from its first item,
// {1, 0}, to its second, {0, 1}.
TEST_F(ReglageMixer, LePremierReglageSauveCeQuIlChangeEtLeDepartLeRemet) {
    simulation::Monter_carte_typique(carte);
    Demarrer();
    EXPECT_TRUE(journal.Filtrer("box").empty());
    EXPECT_EQ(carte.Valeurs(volume_hp), (Valeurs{65535, 65535}));
    EXPECT_EQ(carte.Valeurs(muet_hp), Valeurs{0});
    EXPECT_EQ(carte.Valeurs(basses), Valeurs{65535});
    EXPECT_EQ(carte.Valeurs(aigus), Valeurs{65535});
    EXPECT_EQ(carte.Valeurs(volume_wave), (Valeurs{65535, 65535}));
    EXPECT_EQ(carte.Valeurs(muet_ligne), Valeurs{1});
    EXPECT_EQ(carte.Valeurs(volume_ligne), (Valeurs{65535, 65535}));
    EXPECT_EQ(carte.Valeurs(muet_micro), Valeurs{1});
    EXPECT_EQ(carte.Valeurs(niveau_enregistrement), Valeurs{65535});
    EXPECT_EQ(carte.Valeurs(liste_enregistrement), (Valeurs{0, 1}));
    EXPECT_EQ(mixer.Source_enregistrement(), ligne_enregistree);
    EXPECT_EQ(carte.Valeurs(volume_ligne_enregistree), (Valeurs{65535, 65535}));

    // The restore needs an allocation of its own: Demarrer left the structures released, and the
    // hook wants them allocated at each call.
    mixer.Restaurer_mixer();
    EXPECT_FALSE(mixer.Structures_allouees());
    EXPECT_EQ(carte.Valeurs(volume_hp), (Valeurs{40000, 40000}));
    EXPECT_EQ(carte.Valeurs(muet_hp), Valeurs{1});
    EXPECT_EQ(carte.Valeurs(basses), Valeurs{30000});
    EXPECT_EQ(carte.Valeurs(aigus), Valeurs{20000});
    EXPECT_EQ(carte.Valeurs(volume_wave), (Valeurs{50000, 50000}));
    EXPECT_EQ(carte.Valeurs(muet_ligne), Valeurs{0});
    EXPECT_EQ(carte.Valeurs(volume_ligne), (Valeurs{30000, 30000}));
    EXPECT_EQ(carte.Valeurs(muet_micro), Valeurs{0});
    EXPECT_EQ(carte.Valeurs(niveau_enregistrement), Valeurs{0});
    EXPECT_EQ(carte.Valeurs(liste_enregistrement), (Valeurs{1, 0}));
    EXPECT_EQ(carte.Valeurs(volume_ligne_enregistree), (Valeurs{12000, 12000}));
}

TEST_F(ReglageMixer, LesSixPasDuVolume) {
    simulation::Monter_carte_typique(carte);
    Demarrer();
    // Steps 2 to 6 are 50, 25, 16, 10 and 8 %, rounded down: 65535 x 16 / 100 = 10485. Step 1
    // comes last because start-up already left the volume at 65535, where setting it again would
    // change nothing.
    const std::pair<std::uint8_t, std::uint32_t> pas[] = {{2, 32767}, {3, 16383}, {4, 10485},
                                                          {5, 6553},  {6, 5242},  {1, 65535}};
    for (const auto& [niveau, valeur] : pas) {
        Pas(niveau);
        EXPECT_EQ(carte.Valeurs(volume_hp), (Valeurs{valeur, valeur})) << int{niveau};
    }
}

TEST_F(ReglageMixer, UnPasHorsDesSixGardeLeDernierPourcentage) {
    simulation::Monter_carte_typique(carte);
    Demarrer();
    Pas(3);
    for (const std::uint8_t niveau : {0, 7}) {
        Pas(niveau);
        EXPECT_EQ(carte.Valeurs(volume_hp), (Valeurs{16383, 16383}));
    }
}

TEST_F(ReglageMixer, UnChangementALaMainNeChangePasCeQuiEstRemis) {
    simulation::Monter_carte_typique(carte);
    Demarrer();
    // Written straight into the card, past the mixer. The next step must not save 1234 over the
    // 40000 saved at start-up, or the restore would bring back the wrong value.
    carte.Valeurs(volume_hp) = {1234, 1234};
    carte.Valeurs(muet_hp) = {0};
    Pas(2);
    mixer.Restaurer_mixer();
    EXPECT_EQ(carte.Valeurs(volume_hp), (Valeurs{40000, 40000}));
    EXPECT_EQ(carte.Valeurs(muet_hp), Valeurs{1});
}

// A run that chooses no item, here because the recording line cannot be read, still
// gives the source remembered earlier its volume.
TEST_F(ReglageMixer, LaSourceRetenueGardeSonVolumeQuandAucunElementNEstChoisi) {
    simulation::Monter_carte_typique(carte);
    Demarrer();
    // A value of 1 makes it visible that the source kept since Demarrer is set to 65535 again.
    carte.Valeurs(volume_ligne_enregistree) = {1, 1};
    carte.Faire_echouer(Appel_mixer::controles, enregistrement);
    Pas(1);
    EXPECT_EQ(carte.Valeurs(volume_ligne_enregistree), (Valeurs{65535, 65535}));
}

// For playback a source without the line-input type needs both the auxiliary type and a fitting
// name: "LINE" here has another type, "Aux" and "Lecteur" the wrong name. The L alone, enough in
// the recording list, is not enough here.
TEST_F(ReglageMixer, SansLigneDEntreeLaSourceAuxiliaireLineInEstTraiteeParSonNom) {
    carte.Ajouter_destination(1, composant::destination_haut_parleurs, "Master");
    carte.Ajouter_source(1, 2, composant::source_auxiliaire, "Line-In");
    carte.Ajouter_source(1, 3, composant::source_auxiliaire, "Aux");
    carte.Ajouter_source(1, 4, autre_type, "LINE");
    carte.Ajouter_source(1, 5, composant::source_auxiliaire, "Lecteur");
    for (const std::uint32_t ligne : {2, 3, 4, 5}) {
        carte.Ajouter_controle(ligne, Muet(ligne * 10, 0));
        carte.Ajouter_controle(ligne, Volume(ligne * 10 + 1, 3000));
    }
    Demarrer();
    EXPECT_EQ(carte.Valeurs(20), Valeurs{1});
    EXPECT_EQ(carte.Valeurs(21), (Valeurs{65535, 65535}));
    for (const std::uint32_t laissee : {30, 40, 50}) {
        EXPECT_EQ(carte.Valeurs(laissee), Valeurs{0});
        EXPECT_EQ(carte.Valeurs(laissee + 1), (Valeurs{3000, 3000}));
    }
    mixer.Restaurer_mixer();
    EXPECT_EQ(carte.Valeurs(20), Valeurs{0});
    EXPECT_EQ(carte.Valeurs(21), (Valeurs{3000, 3000}));
}

TEST_F(ReglageMixer, LaListeDEnregistrementAllumeLEntreeDeLigne) {
    struct Element {
        std::uint32_t type;
        const char* nom;
    };
    struct Cas {
        Element elements[3];
        Valeurs allumes;
        std::uint32_t retenue;
    };
    const Cas cas[] = {
        {{{composant::source_microphone, "Microphone"},
          {composant::source_ligne, "Line In"},
          {autre_type, "CD"}},
         {0, 1, 0},
         11},
        {{{composant::source_microphone, "Microphone"},
          {composant::source_auxiliaire, "Line"},
          {autre_type, "CD"}},
         {0, 1, 0},
         11},
        {{{composant::source_microphone, "Mic"}, {autre_type, "Line 1"}, {autre_type, "Line 2"}},
         {0, 1, 1},
         12},
        // A line input proper rules out the names; without one, an auxiliary source needs
        // only the L.
        {{{autre_type, "Line Out"}, {composant::source_ligne, "Line In"}, {autre_type, "CD"}},
         {0, 1, 0},
         11},
        {{{composant::source_microphone, "Mic"},
          {composant::source_auxiliaire, "Lecteur"},
          {autre_type, "Lecteur 2"}},
         {0, 1, 0},
         11},
    };
    for (const Cas& c : cas) {
        // The saved values and the source kept belong to one mixer, so each case gets a new card
        // and a new mixer.
        Mixer_simule carte_cas{journal};
        Fonctions_mixer mixer_cas{carte_cas, sons.haut_parleur, boite};
        carte_cas.Ajouter_destination(1, composant::destination_enregistrement, "Capture");
        Controle_simule liste{
            .identifiant = 50, .type = type_controle::liste_mixage, .uniforme = true};
        for (std::uint32_t i = 0; i < 3; ++i) {
            const Element& element = c.elements[i];
            carte_cas.Ajouter_source(1, 10 + i, element.type, element.nom);
            liste.elements.push_back({10 + i, element.nom});
        }
        liste.valeurs = {1, 0, 0};
        carte_cas.Ajouter_controle(1, liste);
        mixer_cas.Activer();
        // No input or step is chosen and Regler_volume is not called: Preparer_mixer alone lights
        // the item, from the unit's starting choices.
        mixer_cas.Preparer_mixer();
        EXPECT_EQ(carte_cas.Valeurs(50), c.allumes) << c.elements[1].nom;
        EXPECT_EQ(mixer_cas.Source_enregistrement(), c.retenue) << c.elements[1].nom;
        mixer_cas.Restaurer_mixer();
        EXPECT_EQ(carte_cas.Valeurs(50), (Valeurs{1, 0, 0}));
    }
}

// Preparing, two settings and a restore give one tone and one message between them, the tone
// first.
TEST_F(ReglageMixer, SansMixerUneTonaliteUnMessageEtRienDAutre) {
    carte.nombre_peripheriques = 0;
    Demarrer();
    Pas(2);
    mixer.Restaurer_mixer();
    EXPECT_EQ(journal.Lignes(),
              (std::vector<std::string>{"tone 1000 300", "box Pas de mixer trouvé!"}));
    EXPECT_EQ(appels, 0);
}

// Missing speakers do not stop the run: the recording level still goes to full. The message comes
// once, though Demarrer both prepares and sets.
TEST_F(ReglageMixer, SansHautParleursLeMessageEtLeResteDuReglage) {
    carte.Ajouter_destination(5, composant::destination_enregistrement, "Capture");
    carte.Ajouter_controle(
        5, {.identifiant = 51, .type = type_controle::nombre_non_signe, .uniforme = true});
    Demarrer();
    EXPECT_EQ(journal.Filtrer("tone"), std::vector<std::string>{"tone 1000 300"});
    EXPECT_EQ(journal.Filtrer("box"),
              std::vector<std::string>{"box Problème mixer. Pas de contrôle du volume trouvé!"});
    EXPECT_EQ(carte.Valeurs(51), Valeurs{65535});
}

// The volume is the 49th control of a line of 60, the mute the 50th: only the volume is
// set.
TEST_F(ReglageMixer, UneLigneDeSoixanteControlesEstReglee) {
    carte.Ajouter_destination(1, composant::destination_haut_parleurs, "Master");
    // Identifiers equal positions. The volume starts at 0 and the mute at 1, so a full volume
    // beside a mute still at 1 shows that setting stops after the 49th control.
    for (std::uint32_t k = 1; k <= 60; ++k) {
        if (k == 49) {
            carte.Ajouter_controle(1, Volume(k, 0));
        } else if (k == 50) {
            carte.Ajouter_controle(1, Muet(k, 1));
        } else {
            carte.Ajouter_controle(1, {.identifiant = k, .type = type_controle::liste_choix});
        }
    }
    Demarrer();
    EXPECT_EQ(carte.Valeurs(49), (Valeurs{65535, 65535}));
    EXPECT_EQ(carte.Valeurs(50), Valeurs{1});
}

// A list of 30 items per channel on two channels is set through one channel for both; a
// list of 60 items is left alone.
TEST_F(ReglageMixer, LesListesTropLonguesNeDebordentPas) {
    carte.Ajouter_destination(1, composant::destination_enregistrement, "Capture");
    carte.Ajouter_source(1, 2, composant::source_ligne, "Line");
    Controle_simule longue{.identifiant = 30, .type = type_controle::liste_mixage};
    Controle_simule trop_longue{.identifiant = 60, .type = type_controle::liste_choix};
    for (std::uint32_t i = 0; i < 60; ++i) {
        const simulation::Element_simule element{i == 29 ? 2 : 100 + i, "Item"};
        if (i < 30) {
            longue.elements.push_back(element);
        }
        trop_longue.elements.push_back(element);
    }
    carte.Ajouter_controle(1, longue);
    carte.Ajouter_controle(1, trop_longue);
    Demarrer();
    Valeurs attendues(60, 0);
    // 30 items on 2 channels give 60 values: the chosen item shows at index 29 for the first
    // channel and at 30 + 29 = 59 for the second.
    attendues[29] = attendues[59] = 1;
    EXPECT_EQ(carte.Valeurs(30), attendues);
    EXPECT_TRUE(journal.Filtrer("mixer set 60 ").empty());
    mixer.Restaurer_mixer();
    EXPECT_EQ(carte.Valeurs(30), Valeurs(60, 0));
}

} // namespace
} // namespace okavire
