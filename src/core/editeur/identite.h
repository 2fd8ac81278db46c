#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/plateforme/etiquettes.h"

namespace okavire {

// The three captions at the top of the window (product, author, user), kept scrambled in
// the program so that they do not read as plain text in it.
class Identite {
  public:
    static constexpr std::size_t longueur = 70;
    using Octets = std::array<std::uint8_t, longueur>;

    static const Octets octets_produit;
    static const Octets octets_auteur;
    static const Octets octets_utilisateur;

    // Fills the permutation with the numbers 1 to 70, in the order in which they first come
    // out of the seeded generator.
    void Construire_permutation();
    static std::uint8_t Transformer_octet(std::uint8_t octet);
    // Character i of the result is character permutation[i] of the text (from 1).
    void Permuter_texte(std::string& texte) const;
    // The caption that the stored bytes give (code page 1252, 70 characters).
    std::string Dechiffrer(const Octets& octets) const;

    std::array<std::uint8_t, longueur> permutation_identite{};
};

// The three captions as the window shows them (UTF-8), each with its label.
std::vector<std::pair<Etiquette, std::string>> Legendes_identite();

} // namespace okavire
