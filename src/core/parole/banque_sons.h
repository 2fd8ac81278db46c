#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/parole/codes_parole.h"

namespace okavire {

// The clips of the voice, read once at start-up so that a key is spoken without touching
// the disk.
class Banque_sons {
  public:
    // The clip of codes that have none: one sample at the middle level, heard as nothing.
    static const std::string son_silencieux;

    // The clip files, in the order in which they are read.
    static const std::vector<std::string>& Liste_chargement();
    // The clip file of a speech code, or an empty view for a code without one.
    static std::string_view Fichier_du_code(std::uint8_t code);

    // Reads every clip file, in load order, through the given whole-file read; a clip
    // whose read failed is empty.
    void Charger(const std::function<std::string(const std::string&)>& lire_fichier);
    // A clip's samples (empty before loading).
    const std::string& Son(Clip clip) const { return clips_[static_cast<std::size_t>(clip)]; }
    // The clip of a speech code, or the silent clip.
    const std::string& Choisir_son(std::uint8_t code) const;

  private:
    std::array<std::string, nombre_clips> clips_;
};

} // namespace okavire
