/*
 * Checks the 70-entry permutation of Identite, its use on a text and the three legends decoded
 * from stored bytes.
 */
#include "core/editeur/identite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

namespace okavire {
namespace {

// The characters run from '0' to 'u' without repeating, so any misplaced one shows.
std::string Alphabet70() {
    std::string texte;
    for (std::size_t i = 0; i < Identite::longueur; ++i) {
        texte += static_cast<char>('0' + i);
    }
    return texte;
}

TEST(Identite, LaPermutationContientChaqueNombreDe1A70UneFois) {
    Identite identite;
    identite.Construire_permutation();
    // A sorted copy equal to 1, 2, ... 70 rules out duplicates and gaps together.
    auto triee = identite.permutation_identite;
    std::sort(triee.begin(), triee.end());
    std::array<std::uint8_t, Identite::longueur> attendu{};
    std::iota(attendu.begin(), attendu.end(), std::uint8_t{1});
    EXPECT_EQ(triee, attendu);
}

TEST(Identite, PermuterAvecLIdentiteOuLInverse) {
    Identite identite;
    std::iota(identite.permutation_identite.begin(), identite.permutation_identite.end(),
              std::uint8_t{1});
    std::string texte = Alphabet70();
    identite.Permuter_texte(texte);
    EXPECT_EQ(texte, Alphabet70());

    // Entries count from 1, so entry 1 now holds 70. This permutation is its own inverse, so the
    // test holds whichever way the entries are applied.
    std::reverse(identite.permutation_identite.begin(), identite.permutation_identite.end());
    identite.Permuter_texte(texte);
    std::string inverse = Alphabet70();
    std::reverse(inverse.begin(), inverse.end());
    EXPECT_EQ(texte, inverse);
}

TEST(Identite, LesTroisLegendesFont70Caracteres) {
    Identite identite;
    identite.Construire_permutation();
    const std::pair<const Identite::Octets*, std::string> cas[] = {
        {&Identite::octets_produit,
         "OKAVIRE - bloc-notes parlant pour personnes aveugles et malvoyantes"},
        {&Identite::octets_auteur, "Auteur : le projet OKAVIRE et ses contributeurs"},
        {&Identite::octets_utilisateur,
         "Utilisateur : toute personne aveugle ou malvoyante qui l'installe"}};
    for (const auto& [octets, debut] : cas) {
        const std::string legende = identite.Dechiffrer(*octets);
        EXPECT_EQ(legende.size(), Identite::longueur);
        // Spaces fill the rest: 47 characters for the author, then 23 spaces. An expected text
        // longer than 70 would make this unsigned subtraction wrap.
        EXPECT_EQ(legende, debut + std::string(Identite::longueur - debut.size(), ' '));
    }
}

} // namespace
} // namespace okavire
