#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace okavire::systeme {

// The identifiers of the mixer's lines and controls. Each thing the card shows is named by
// a key (what it is and the element it comes from) and keeps the identifier it was first
// given for as long as the program runs, however often the card is read again: the volume
// unit saves identifiers at start-up and writes through them when the user leaves.
class Identifiants_mixer {
  public:
    std::uint32_t Identifiant(const std::string& cle);

  private:
    std::map<std::string, std::uint32_t> identifiants_;
};

} // namespace okavire::systeme
