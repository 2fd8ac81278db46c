/*
 * Holds the clips' samples in memory and finds them by clip or by speech code. The row list fixes
 * both the load order and the Clip values, so one index serves for both.
 */
#include "core/parole/banque_sons.h"

namespace okavire {

const std::string Banque_sons::son_silencieux = "\x80";

const std::vector<std::string>& Banque_sons::Liste_chargement() {
    static const std::vector<std::string> liste = [] {
        std::vector<std::string> fichiers;
        for (const Fiche_clip& fiche : fiches_clips) {
            fichiers.emplace_back(fiche.fichier);
        }
        return fichiers;
    }();
    return liste;
}

std::string_view Banque_sons::Fichier_du_code(std::uint8_t code) {
    const auto clip = Clip_du_code(code);
    return clip ? Fiche(*clip).fichier : std::string_view();
}

void Banque_sons::Charger(const std::function<std::string(const std::string&)>& lire_fichier) {
    const auto& liste = Liste_chargement();
    for (std::size_t i = 0; i < liste.size(); ++i) {
        // Position i is also the clip's enum value, which is what lets Son index the array
        // directly.
        clips_[i] = lire_fichier(liste[i]);
    }
}

const std::string& Banque_sons::Choisir_son(std::uint8_t code) const {
    const auto clip = Clip_du_code(code);
    // The silent clip stands in only for a code without a clip; a clip whose read failed still
    // comes back empty.
    return clip ? Son(*clip) : son_silencieux;
}

} // namespace okavire
