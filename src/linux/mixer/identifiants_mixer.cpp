#include "linux/mixer/identifiants_mixer.h"

namespace okavire::systeme {

std::uint32_t Identifiants_mixer::Identifiant(const std::string& cle) {
    // Identifiers start at 1 and are never given twice.
    const auto suivant = static_cast<std::uint32_t>(identifiants_.size() + 1);
    return identifiants_.try_emplace(cle, suivant).first->second;
}

} // namespace okavire::systeme
