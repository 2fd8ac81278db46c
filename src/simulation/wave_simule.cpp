/*
 * Plays sound buffers against a counter of simulated milliseconds. Opening a device yields a
 * handle with an empty list of playing buffers; a prepared buffer joins that list when written and
 * leaves it when Avancer reaches its end time or Reinitialiser cuts it. Unpreparing a buffer is
 * refused while it plays, and closing while the list is not empty, so callers must wait or reset
 * first. Calls that take a handle start with Refus, where a failure set by the test wins over the
 * handle check.
 */
#include "simulation/wave_simule.h"

#include <algorithm>
#include <string>

namespace okavire::simulation {
namespace {

constexpr std::uint32_t octets_par_seconde = 11025;

// Adding the divisor less one rounds the division up: 11025 bytes give 1000 ms and 11026 give
// 1001. An empty buffer computes to 0 and is raised to 1.
std::uint32_t Duree_ms(std::uint32_t octets) {
    // The product needs 64 bits: in 32 it would wrap from about 4.29 million bytes.
    const auto ms =
        (static_cast<std::uint64_t>(octets) * 1000 + octets_par_seconde - 1) / octets_par_seconde;
    return std::max<std::uint32_t>(1, static_cast<std::uint32_t>(ms));
}

} // namespace

Resultat_wave Peripherique_wave_simule::Capacites_entree(std::uint32_t peripherique) {
    if (echec_capacites_entree != 0) {
        return echec_capacites_entree;
    }
    return peripherique < entrees ? 0 : code_peripherique_inconnu;
}

Resultat_wave Peripherique_wave_simule::Capacites_sortie(std::uint32_t peripherique,
                                                         std::uint32_t& formats) {
    if (echec_capacites_sortie != 0) {
        return echec_capacites_sortie;
    }
    // The list is checked as well as the count, so a device added through sorties alone stays
    // unknown here, although Ouvrir accepts it.
    if (peripherique >= sorties || peripherique >= formats_sorties.size()) {
        return code_peripherique_inconnu;
    }
    formats = formats_sorties[peripherique];
    return 0;
}

// The test's failure, or else the refusal of a handle that is not open.
Resultat_wave Peripherique_wave_simule::Refus(Poignee_wave poignee, Resultat_wave echec) const {
    if (echec != 0) {
        return echec;
    }
    return en_lecture_.contains(poignee) ? 0 : code_poignee_invalide;
}

void Peripherique_wave_simule::Noter(const char* appel, Poignee_wave poignee,
                                     Resultat_wave resultat) {
    std::string ligne = std::string("wave ") + appel + " " + std::to_string(poignee);
    if (resultat != 0) {
        ligne += " -> " + std::to_string(resultat);
    }
    journal_.Noter(ligne);
}

Resultat_wave Peripherique_wave_simule::Ouvrir(Poignee_wave& poignee, std::uint32_t peripherique,
                                               const Format_wave& format) {
    // Recorded before any check, so refused openings are listed too.
    demandes_ouverture.push_back({peripherique, format});
    Resultat_wave resultat = echec_ouverture;
    if (resultat == 0 && peripherique >= sorties) {
        resultat = code_peripherique_inconnu;
    }
    if (resultat != 0) {
        journal_.Noter("wave open -> " + std::to_string(resultat));
        return resultat;
    }
    // Reached only on success: a refused opening uses up no number and leaves the caller's handle
    // untouched.
    poignee = prochaine_poignee_++;
    en_lecture_.try_emplace(poignee);
    journal_.Noter("wave open " + std::to_string(poignee));
    return 0;
}

Resultat_wave Peripherique_wave_simule::Preparer_entete(Poignee_wave poignee, Entete_wave& entete) {
    const Resultat_wave resultat = Refus(poignee, echec_preparation);
    Noter("prepare", poignee, resultat);
    if (resultat == 0) {
        entete.drapeaux.fetch_or(Entete_wave::prepare);
    }
    return resultat;
}

Resultat_wave Peripherique_wave_simule::Ecrire(Poignee_wave poignee, Entete_wave& entete) {
    Resultat_wave resultat = Refus(poignee, echec_ecriture);
    if (resultat == 0 && (entete.drapeaux.load() & Entete_wave::prepare) == 0) {
        resultat = code_non_prepare;
    }
    // Only a refusal is noted as "write"; an accepted buffer gets its "play" line below instead.
    if (resultat != 0) {
        Noter("write", poignee, resultat);
        return resultat;
    }
    // Cleared so that a header written a second time does not look finished before its new end.
    entete.drapeaux.fetch_and(~Entete_wave::fait);
    // The end counts from the write, not from the end of the buffer before: two buffers of 11025
    // bytes written at 0 both end at 1000. The list keeps the header's address, so the header must
    // outlive its stay there.
    en_lecture_[poignee].push_back({&entete, maintenant_ms_ + Duree_ms(entete.longueur)});
    journal_.Noter("play " +
                   std::string(reinterpret_cast<const char*>(entete.donnees), entete.longueur));
    return 0;
}

Resultat_wave Peripherique_wave_simule::Reinitialiser(Poignee_wave poignee) {
    const Resultat_wave resultat = Refus(poignee, echec_reinitialisation);
    Noter("reset", poignee, resultat);
    if (resultat != 0) {
        return resultat;
    }
    // Cut buffers get the same flag as played ones, so code waiting for that flag is released by a
    // reset too.
    for (const Lecture& lecture : en_lecture_[poignee]) {
        lecture.entete->drapeaux.fetch_or(Entete_wave::fait);
        ++tampons_coupes;
    }
    en_lecture_[poignee].clear();
    return 0;
}

bool Peripherique_wave_simule::En_lecture(Poignee_wave poignee, const Entete_wave& entete) const {
    const auto ouverture = en_lecture_.find(poignee);
    return ouverture != en_lecture_.end() &&
           std::ranges::any_of(ouverture->second,
                               [&](const Lecture& lecture) { return lecture.entete == &entete; });
}

Resultat_wave Peripherique_wave_simule::Retirer_entete(Poignee_wave poignee, Entete_wave& entete) {
    Resultat_wave resultat = Refus(poignee, echec_retrait);
    if (resultat == 0 && En_lecture(poignee, entete)) {
        resultat = code_encore_en_lecture;
    }
    Noter("unprepare", poignee, resultat);
    if (resultat == 0) {
        entete.drapeaux.fetch_and(~Entete_wave::prepare);
    }
    return resultat;
}

Resultat_wave Peripherique_wave_simule::Fermer(Poignee_wave poignee) {
    Resultat_wave resultat = Refus(poignee, echec_fermeture);
    // Refus has already found the handle, so the subscript cannot create an opening here.
    if (resultat == 0 && !en_lecture_[poignee].empty()) {
        resultat = code_encore_en_lecture;
    }
    Noter("close", poignee, resultat);
    if (resultat == 0) {
        en_lecture_.erase(poignee);
    }
    return resultat;
}

void Peripherique_wave_simule::Avancer(std::uint32_t ms) {
    maintenant_ms_ += ms;
    for (auto& [poignee, lectures] : en_lecture_) {
        std::erase_if(lectures, [&](const Lecture& lecture) {
            // A buffer whose end equals the current time is over: one ending at 1000 stays at 999
            // and goes at 1000.
            if (lecture.fin_ms > maintenant_ms_) {
                return false;
            }
            lecture.entete->drapeaux.fetch_or(Entete_wave::fait);
            return true;
        });
    }
}

} // namespace okavire::simulation
