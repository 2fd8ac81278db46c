#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace okavire::support {

// A fresh, empty directory that is the working directory for the object's lifetime; then
// the previous working directory comes back and the directory goes, with all it holds.
class Dossier_temporaire {
  public:
    Dossier_temporaire();
    ~Dossier_temporaire();
    Dossier_temporaire(const Dossier_temporaire&) = delete;
    Dossier_temporaire& operator=(const Dossier_temporaire&) = delete;

    const std::filesystem::path& Chemin() const { return chemin_; }

  private:
    std::filesystem::path precedent_;
    std::filesystem::path chemin_;
};

// The names of a directory's entries, sorted.
std::vector<std::string> Entrees(const std::filesystem::path& dossier = ".");
// Creates or replaces a file holding exactly these bytes.
void Ecrire_octets(const std::filesystem::path& fichier, std::string_view octets);
// Every byte of a file.
std::string Lire_octets(const std::filesystem::path& fichier);

} // namespace okavire::support
