/*
 * Keeps a queue of openings made before their clips. Completer launches new ones at the back,
 * Garder adds those whose clip is over, and Prendre hands one out, which the reserve then forgets.
 * Whatever is still queued at destruction is closed.
 */
#include "linux/son/reserve_ouvertures.h"

#include <algorithm>

namespace okavire::systeme {

Reserve_ouvertures::Reserve_ouvertures(std::shared_ptr<Suivi_son> suivi,
                                       std::shared_ptr<Fils_son> fils, Ouvreur_flux ouvreur)
    : suivi_(std::move(suivi)), fils_(std::move(fils)), ouvreur_(std::move(ouvreur)) {}

Reserve_ouvertures::~Reserve_ouvertures() {
    Vider();
}

std::shared_ptr<Ouverture_son> Reserve_ouvertures::Prendre() {
    std::erase_if(ouvertures_, [](const auto& ouverture) {
        if (ouverture->Refusee()) {
            ouverture->Fermer();
            return true;
        }
        return false;
    });
    if (ouvertures_.empty()) {
        return nullptr;
    }
    auto prete = std::ranges::find_if(ouvertures_, [](const auto& o) { return o->Prete(); });
    if (prete == ouvertures_.end()) {
        // None is open yet: the front has been queued longest. The caller still has to wait for
        // its result.
        prete = ouvertures_.begin();
    }
    auto ouverture = std::move(*prete);
    ouvertures_.erase(prete);
    return ouverture;
}

void Reserve_ouvertures::Completer() {
    while (ouvertures_.size() < taille_reserve) {
        auto ouverture = std::make_shared<Ouverture_son>(suivi_, ouvreur_);
        // Without a thread, trying again here would loop; a later call makes up the number.
        if (!ouverture->Lancer(*fils_, delai_avant_ouverture)) {
            return;
        }
        ouvertures_.push_back(std::move(ouverture));
    }
}

bool Reserve_ouvertures::Garder(std::shared_ptr<Ouverture_son> ouverture) {
    // Room is checked first, because a successful Rendre already puts the opening back to waiting
    // for a clip.
    if (ouvertures_.size() >= taille_max || !ouverture->Rendre()) {
        return false;
    }
    ouvertures_.push_back(std::move(ouverture));
    return true;
}

void Reserve_ouvertures::Vider() {
    for (const auto& ouverture : ouvertures_) {
        ouverture->Fermer();
    }
    ouvertures_.clear();
}

std::size_t Reserve_ouvertures::Pretes() const {
    return static_cast<std::size_t>(
        std::ranges::count_if(ouvertures_, [](const auto& o) { return o->Prete(); }));
}

} // namespace okavire::systeme
