#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace okavire::simulation {

// One ordered record of everything the simulated platform was asked to do, so that a
// test reads what the user would have heard and seen, in order.
class Journal {
  public:
    void Noter(std::string ligne) { lignes_.push_back(std::move(ligne)); }
    const std::vector<std::string>& Lignes() const { return lignes_; }
    // The lines that start with the given prefix, in order.
    std::vector<std::string> Filtrer(std::string_view prefixe) const;
    void Effacer() { lignes_.clear(); }

  private:
    std::vector<std::string> lignes_;
};

} // namespace okavire::simulation
