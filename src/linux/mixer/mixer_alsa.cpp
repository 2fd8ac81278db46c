/*
 * Answers the volume unit's questions from one reading of the card, held in `carte_` and made when
 * first needed, on this thread or ahead on another. Counting the devices refreshes or reopens that
 * reading; the line queries then use it as it stands, while calls on a control's values refresh it
 * first. Identifiers come from `ids_`, which outlives each reading, so they still hold after the
 * card is reopened. Reading and writing the values themselves is left to the functions of
 * valeurs_alsa.
 */
#include "linux/mixer/mixer_alsa.h"

#include <algorithm>
#include <system_error>

#include "linux/mixer/valeurs_alsa.h"

namespace okavire::systeme {

// Does nothing while an earlier reading waits to be taken. The thread uses this object's name and
// identifiers; the future, declared last, is destroyed first and waits for the thread, so both
// members outlive it.
void Mixer_alsa::Lire_d_avance() {
    if (lecture_d_avance_.valid()) {
        return;
    }
    try {
        // The identifiers are the thread's alone until the reading is taken.
        lecture_d_avance_ =
            std::async(std::launch::async, [this] { return Carte_alsa::Ouvrir(nom_carte_, ids_); });
    } catch (const std::system_error&) {
        // No thread to be had: the count reads the card itself.
    }
}

// Waits for the thread if it is still reading. Taking the result leaves the future invalid, so a
// reading is handed out once.
std::unique_ptr<Carte_alsa> Mixer_alsa::Prendre_lecture_d_avance() {
    if (!lecture_d_avance_.valid()) {
        return nullptr;
    }
    return lecture_d_avance_.get();
}

std::uint32_t Mixer_alsa::Nombre_peripheriques() {
    // A card that still answers is kept, with the changes made since taken in; one whose
    // server has gone away is closed and opened again.
    if (carte_ && !carte_->Actualiser()) {
        carte_.reset();
    }
    return Carte() != nullptr ? 1 : 0;
}

// Tries the card held, then the reading made ahead, then opens the card itself. A reading ahead
// that failed gives null and so leads to a second attempt here; with no card at all, each call
// tries again.
Carte_alsa* Mixer_alsa::Carte() {
    if (!carte_) {
        carte_ = Prendre_lecture_d_avance();
    }
    if (!carte_) {
        carte_ = Carte_alsa::Ouvrir(nom_carte_, ids_);
    }
    return carte_.get();
}

// A null line stands for no card as well as no such line; `info` is then left untouched.
Resultat_mixer Mixer_alsa::Decrire(const Ligne_alsa* ligne, Info_ligne& info) {
    if (ligne == nullptr) {
        return resultat_alsa::introuvable;
    }
    info = ligne->info;
    return 0;
}

const Controle_alsa* Mixer_alsa::Controle(std::uint32_t id) {
    Carte_alsa* carte = Carte();
    if (carte == nullptr) {
        return nullptr;
    }
    carte->Actualiser();
    return carte->Controle(id);
}

Resultat_mixer Mixer_alsa::Ligne_par_type(std::uint32_t type_composant, Info_ligne& ligne) {
    const Carte_alsa* carte = Carte();
    return Decrire(carte ? carte->Ligne_par_type(type_composant) : nullptr, ligne);
}

Resultat_mixer Mixer_alsa::Ligne_par_id(std::uint32_t id_ligne, Info_ligne& ligne) {
    const Carte_alsa* carte = Carte();
    return Decrire(carte ? carte->Ligne_par_id(id_ligne) : nullptr, ligne);
}

Resultat_mixer Mixer_alsa::Ligne_par_source(std::uint32_t destination, std::uint32_t source,
                                            Info_ligne& ligne) {
    const Carte_alsa* carte = Carte();
    return Decrire(carte ? carte->Ligne_par_source(destination, source) : nullptr, ligne);
}

Resultat_mixer Mixer_alsa::Lire_controles(std::uint32_t id_ligne,
                                          std::span<Info_controle> controles) {
    const Carte_alsa* carte = Carte();
    const Ligne_alsa* ligne = carte ? carte->Ligne_par_id(id_ligne) : nullptr;
    if (ligne == nullptr) {
        return resultat_alsa::introuvable;
    }
    // Asking for fewer controls than the line has is allowed: with 3 controls, a span of 2 gets
    // the first two and a span of 4 is refused.
    if (controles.size() > ligne->controles.size()) {
        return resultat_alsa::invalide;
    }
    // The lookup is used unchecked, so each identifier in a line's list must name a control of the
    // same card.
    std::transform(ligne->controles.begin(), ligne->controles.begin() + controles.size(),
                   controles.begin(),
                   [carte](std::uint32_t id) { return carte->Controle(id)->info; });
    return 0;
}

Resultat_mixer Mixer_alsa::Lire_valeurs(std::uint32_t id_controle, std::uint32_t canaux,
                                        std::uint32_t elements, std::span<std::uint32_t> valeurs) {
    const Controle_alsa* controle = Controle(id_controle);
    return controle ? Lire_valeurs_alsa(*controle, canaux, elements, valeurs)
                    : resultat_alsa::introuvable;
}

Resultat_mixer Mixer_alsa::Ecrire_valeurs(std::uint32_t id_controle, std::uint32_t canaux,
                                          std::uint32_t elements,
                                          std::span<const std::uint32_t> valeurs) {
    const Controle_alsa* controle = Controle(id_controle);
    return controle ? Ecrire_valeurs_alsa(*controle, canaux, elements, valeurs)
                    : resultat_alsa::introuvable;
}

Resultat_mixer Mixer_alsa::Lire_textes(std::uint32_t id_controle, std::uint32_t canaux,
                                       std::uint32_t elements, std::span<Texte_element> textes) {
    const Controle_alsa* controle = Controle(id_controle);
    return controle ? Lire_textes_alsa(*controle, canaux, elements, textes)
                    : resultat_alsa::introuvable;
}

} // namespace okavire::systeme
