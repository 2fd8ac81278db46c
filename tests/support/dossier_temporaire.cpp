/*
 * Gives tests a private working directory and helpers that list, write and read files as raw
 * bytes. The constructor notes the current directory, creates a unique one and moves into it; the
 * destructor moves back before deleting the tree. The working directory belongs to the whole
 * process, so nested objects must be destroyed in reverse order of creation.
 */
#include "support/dossier_temporaire.h"

#include <stdlib.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace okavire::support {
namespace {

std::filesystem::path Creer_dossier_unique() {
    std::string modele = (std::filesystem::temp_directory_path() / "okavire-XXXXXX").string();
    if (mkdtemp(modele.data()) == nullptr) {
        throw std::system_error(errno, std::generic_category(), "mkdtemp " + modele);
    }
    return modele;
}

} // namespace

Dossier_temporaire::Dossier_temporaire()
    : precedent_(std::filesystem::current_path()), chemin_(Creer_dossier_unique()) {
    std::filesystem::current_path(chemin_);
}

Dossier_temporaire::~Dossier_temporaire() {
    // The error_code overloads report a failure without throwing, which a destructor must not do.
    std::error_code ignoree;
    std::filesystem::current_path(precedent_, ignoree);
    std::filesystem::remove_all(chemin_, ignoree);
}

std::vector<std::string> Entrees(const std::filesystem::path& dossier) {
    std::vector<std::string> noms;
    for (const auto& entree : std::filesystem::directory_iterator(dossier)) {
        noms.push_back(entree.path().filename().string());
    }
    // directory_iterator gives the entries in no specified order.
    std::sort(noms.begin(), noms.end());
    return noms;
}

void Ecrire_octets(const std::filesystem::path& fichier, std::string_view octets) {
    std::ofstream flux(fichier, std::ios::binary | std::ios::trunc);
    flux.write(octets.data(), static_cast<std::streamsize>(octets.size()));
    if (!flux) {
        throw std::runtime_error("cannot write " + fichier.string());
    }
}

std::string Lire_octets(const std::filesystem::path& fichier) {
    std::ifstream flux(fichier, std::ios::binary);
    if (!flux) {
        throw std::runtime_error("cannot read " + fichier.string());
    }
    return {std::istreambuf_iterator<char>(flux), std::istreambuf_iterator<char>()};
}

} // namespace okavire::support
