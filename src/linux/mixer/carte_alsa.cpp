/*
 * Opens one ALSA card's simple mixer and answers lookups on the lines and controls read from it.
 * Ouvrir attaches the card, registers the simple elements and loads them, in that order, then
 * Lire_carte receives the object to fill. Lines keep the order they were added in, which the
 * lookup by source relies on, while controls are found by identifier.
 */
#include "linux/mixer/carte_alsa.h"

#include <algorithm>

namespace okavire::systeme {

std::unique_ptr<Carte_alsa> Carte_alsa::Ouvrir(const std::string& nom, Identifiants_mixer& ids) {
    snd_mixer_t* mixer = nullptr;
    if (snd_mixer_open(&mixer, 0) < 0) {
        return nullptr;
    }
    // The object owns the mixer from here, so the early return below closes it through the
    // destructor.
    std::unique_ptr<Carte_alsa> carte(new Carte_alsa(mixer));
    if (snd_mixer_attach(mixer, nom.c_str()) < 0 ||
        snd_mixer_selem_register(mixer, nullptr, nullptr) < 0 || snd_mixer_load(mixer) < 0) {
        return nullptr;
    }
    Lire_carte(mixer, ids, *carte);
    return carte;
}

bool Carte_alsa::Actualiser() {
    return snd_mixer_handle_events(mixer_) >= 0;
}

Carte_alsa::~Carte_alsa() {
    snd_mixer_close(mixer_);
}

const Ligne_alsa* Carte_alsa::Ligne_par_type(std::uint32_t type_composant) const {
    const auto ligne = std::find_if(lignes_.begin(), lignes_.end(), [&](const Ligne_alsa& l) {
        return l.info.type_composant == type_composant;
    });
    return ligne == lignes_.end() ? nullptr : &*ligne;
}

const Ligne_alsa* Carte_alsa::Ligne_par_id(std::uint32_t id) const {
    const auto ligne = std::find_if(lignes_.begin(), lignes_.end(),
                                    [id](const Ligne_alsa& l) { return l.info.id_ligne == id; });
    return ligne == lignes_.end() ? nullptr : &*ligne;
}

// Counts only the sources of the wanted destination, from zero: if the sources added belong to
// destinations 7, 9 and 7, asking for source 1 of 7 gives the third. The increment comes last in
// the condition so that other lines do not advance the index. Null when source is past the last
// one.
const Ligne_alsa* Carte_alsa::Ligne_par_source(std::uint32_t destination,
                                               std::uint32_t source) const {
    std::uint32_t index = 0;
    for (const Ligne_alsa& ligne : lignes_) {
        if (ligne.est_source && ligne.info.destination == destination && index++ == source) {
            return &ligne;
        }
    }
    return nullptr;
}

const Controle_alsa* Carte_alsa::Controle(std::uint32_t id) const {
    const auto controle = controles_.find(id);
    return controle == controles_.end() ? nullptr : &controle->second;
}

Ligne_alsa& Carte_alsa::Ajouter_ligne(Info_ligne info, bool est_source) {
    return lignes_.emplace_back(Ligne_alsa{.info = std::move(info), .est_source = est_source});
}

// Keeps the line's count in step with its list of identifiers; the control itself lives in the
// card's map, where one with the same identifier is replaced.
void Carte_alsa::Ajouter_controle(Ligne_alsa& ligne, Controle_alsa controle) {
    ligne.controles.push_back(controle.info.identifiant);
    ++ligne.info.controles;
    controles_.insert_or_assign(controle.info.identifiant, std::move(controle));
}

} // namespace okavire::systeme
