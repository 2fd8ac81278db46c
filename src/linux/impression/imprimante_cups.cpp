#include "linux/impression/imprimante_cups.h"

#include "core/plateforme/erreur_plateforme.h"

namespace okavire::systeme {

// A job given up on that still waits on the scheduler is refused at once: the next would
// only wait behind it.
void Imprimante_cups::Ouvrir() {
    texte_.reset();
    cups_ = &bibliotheque_.Charger();
    if (envoi_.Bloque()) {
        throw Erreur_plateforme(Envoi_en_fond::message_sans_reponse);
    }
    texte_.emplace();
}

void Imprimante_cups::Ecrire_ligne(std::string_view ligne) {
    if (!texte_) {
        throw Erreur_plateforme("Impression impossible : aucun travail d'impression ouvert.");
    }
    texte_->append(ligne);
    texte_->push_back('\n');
}

void Imprimante_cups::Fermer() {
    if (!texte_) {
        return;
    }
    std::string texte = std::move(*texte_);
    texte_.reset();
    envoi_.Envoyer(*cups_, std::move(texte), attente_,
                   std::chrono::steady_clock::now() + attente_maximale);
}

} // namespace okavire::systeme
