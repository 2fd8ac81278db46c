#include "core/son/pilote_son.h"

#include <algorithm>
#include <new>

namespace okavire {

Pilote_son::Pilote_son(Fonctions_wave& wave, Fonctions_haut_parleur& haut_parleur,
                       Boite_message& boite)
    : wave_(wave), haut_parleur_(haut_parleur), boite_(boite) {}

Pilote_son::~Pilote_son() {
    for (const auto& ouverture : ouvertures_) {
        if (!Est_vide(*ouverture)) {
            wave_.Abandonner_sortie(ouverture->sortie_son, *ouverture->entete_sortie);
        }
    }
}

void Pilote_son::Jouer_son(const std::string& clip) {
    const Appel appel(appels_en_cours_);
    auto nouvelle = std::make_unique<Ouverture>();
    nouvelle->taille_tampon = static_cast<std::uint32_t>(clip.size());
    // An empty clip is over at once: there is nothing to hand to the device.
    if (clip.empty()) {
        Devenir_courante(Suivre(std::move(nouvelle)));
        return;
    }
    // A clip that cannot be set up is not played; what was allocated goes with `nouvelle`.
    if (!Preparer_sortie(*nouvelle)) {
        return;
    }
    Ouverture& ouverture = Suivre(std::move(nouvelle));
    Lancer_lecture(ouverture, clip);
    Devenir_courante(ouverture);
}

bool Pilote_son::Preparer_sortie(Ouverture& ouverture) {
    return Allouer_tampon(ouverture) &&
           wave_.Ouvrir_sortie(ouverture.sortie_son, ouverture.format_sortie,
                               wave_.echantillons_8_bits, wave_.frequence_echantillonnage);
}

bool Pilote_son::Allouer_tampon(Ouverture& ouverture) {
    ouverture.entete_sortie.reset(new (std::nothrow) Entete_wave);
    if (!ouverture.entete_sortie) {
        boite_.Afficher_erreur("Erreur allocation header de sortie");
    }
    ouverture.tampon_sortie.reset(new (std::nothrow) std::uint8_t[ouverture.taille_tampon]);
    if (!ouverture.tampon_sortie) {
        boite_.Afficher_erreur("Erreur allocation buffer de sortie");
    }
    if (!ouverture.entete_sortie || !ouverture.tampon_sortie) {
        return false;
    }
    ouverture.entete_sortie->donnees = ouverture.tampon_sortie.get();
    ouverture.entete_sortie->longueur = ouverture.taille_tampon;
    return true;
}

void Pilote_son::Lancer_lecture(Ouverture& ouverture, const std::string& clip) {
    std::copy(clip.begin(), clip.end(), ouverture.tampon_sortie.get());
    // A refused prepare does not stop the write: the device refuses it in turn, each with
    // its own message, and the clip is not heard.
    const bool preparee = wave_.Preparer_entete(ouverture.sortie_son, *ouverture.entete_sortie);
    const bool ecrite = wave_.Ecrire_entete(ouverture.sortie_son, *ouverture.entete_sortie);
    ouverture.ecrite = preparee && ecrite;
}

// Tracks an opening from the moment it exists; the call that set it up keeps it busy.
Pilote_son::Ouverture& Pilote_son::Suivre(std::unique_ptr<Ouverture> ouverture) {
    ouverture->occupee = true;
    ouvertures_.push_back(std::move(ouverture));
    return *ouvertures_.back();
}

void Pilote_son::Devenir_courante(Ouverture& ouverture) {
    ouverture.occupee = false;
    ouverture.numero = ++clips_lances_;
    // A clip the device will never mark done is over as far as the earlier ones care.
    if (!ouverture.ecrite) {
        dernier_fini_ = ouverture.numero;
    }
    courante_ = &ouverture;
    son_termine_ = false;
}

bool Pilote_son::Est_vide(const Ouverture& ouverture) {
    return ouverture.taille_tampon == 0;
}

bool Pilote_son::Est_finie(const Ouverture& ouverture) {
    if (Est_vide(ouverture)) {
        return true;
    }
    const std::uint32_t joue = Entete_wave::fait | Entete_wave::prepare;
    return (ouverture.entete_sortie->drapeaux.load() & joue) == joue;
}

void Pilote_son::Verifier_fin_son() {
    if (courante_ == nullptr || courante_->occupee || !Est_finie(*courante_)) {
        return;
    }
    Liberer(*courante_);
}

void Pilote_son::Ramasser_ouvertures() {
    while (Ouverture* ouverture = Prochaine_a_liberer()) {
        Liberer(*ouverture);
    }
}

// The newest clip is left to Verifier_fin_son. An earlier one goes once played to its end;
// one the device will never play goes once a later clip is over, as `son_termine` would.
bool Pilote_son::Est_liberable(const Ouverture& ouverture) const {
    if (&ouverture == courante_ || ouverture.occupee) {
        return false;
    }
    if (Est_finie(ouverture)) {
        return true;
    }
    return !ouverture.ecrite && ouverture.numero < dernier_fini_;
}

// Searched afresh each time: a release may show a box, during which the list can change.
Pilote_son::Ouverture* Pilote_son::Prochaine_a_liberer() {
    for (const auto& ouverture : ouvertures_) {
        if (Est_liberable(*ouverture)) {
            return ouverture.get();
        }
    }
    return nullptr;
}

void Pilote_son::Liberer(Ouverture& ouverture) {
    const Appel appel(appels_en_cours_);
    if (Est_finie(ouverture)) {
        dernier_fini_ = std::max(dernier_fini_, ouverture.numero);
    }
    ouverture.occupee = true;
    Liberer_sortie(ouverture);
    Oublier(ouverture);
}

// Every step is taken whatever the one before gave; the memory goes in every case.
void Pilote_son::Liberer_sortie(Ouverture& ouverture) {
    if (Est_vide(ouverture)) {
        return;
    }
    wave_.Arreter_sortie(ouverture.sortie_son);
    wave_.Retirer_entete(ouverture.sortie_son, *ouverture.entete_sortie);
    wave_.Fermer_sortie(ouverture.sortie_son);
}

void Pilote_son::Oublier(const Ouverture& ouverture) {
    if (&ouverture == courante_) {
        courante_ = nullptr;
        son_termine_ = true;
    }
    std::erase_if(ouvertures_, [&](const auto& suivie) { return suivie.get() == &ouverture; });
}

bool Pilote_son::Verifier_carte_son() {
    wave_.Capacites_son();
    if (wave_.nombre_entrees == 0 || wave_.nombre_sorties == 0) {
        return Refuser_carte("Fonctionnement impossible car il n'y a pas de carte son.");
    }
    if ((wave_.formats_sortie & format_11025_mono_8_bits) == 0) {
        return Refuser_carte("Fonctionnement impossible car le format minimum requis "
                             "pour la carte son n'est pas disponible.");
    }
    return true;
}

bool Pilote_son::Refuser_carte(const char* message) {
    haut_parleur_.Tonalite(1000, 300);
    boite_.Afficher_erreur(message);
    return false;
}

} // namespace okavire
