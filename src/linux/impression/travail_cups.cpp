#include "linux/impression/travail_cups.h"

#include <algorithm>
#include <cstring>

#include "core/plateforme/erreur_plateforme.h"

namespace okavire::systeme {
namespace {

// How long the scheduler may take to accept the connection.
constexpr int delai_connexion_ms = 30000;
constexpr const char* titre_travail = "Texte OKAVIRE";
// The document goes in pieces of this size, so that a job given up on stops between two.
constexpr std::size_t taille_morceau = 64 * 1024;

// What failed, in French, followed by the reason the library gives.
std::string Message(const std::string& quoi, const char* raison) {
    std::string_view cause = raison == nullptr ? "" : raison;
    if (cause.ends_with('.')) {
        cause.remove_suffix(1);
    }
    return cause.empty() ? quoi + "." : quoi + " (" + std::string(cause) + ").";
}

bool Reussi(ipp_status_t etat) {
    return etat <= IPP_STATUS_OK_EVENTS_COMPLETE;
}

} // namespace

void Travail_cups::Envoyer(std::string_view texte) {
    Trouver_destination();
    if (abandonne_()) {
        return;
    }
    Connecter();
    Commencer_travail();
    if (abandonne_()) {
        return;
    }
    if (texte.empty()) {
        Annuler_travail_vide();
    } else {
        Envoyer_document(texte);
    }
}

// The user's default destination: the one chosen in the user's printer options, else the
// scheduler's default.
void Travail_cups::Trouver_destination() {
    cups_dest_t* destination = cups_.cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr);
    if (destination == nullptr) {
        Echouer("Impression impossible : aucune imprimante par défaut",
                cups_.cupsLastErrorString());
    }
    destination_ = destination->name;
    cups_.cupsFreeDests(1, destination);
}

// The job holds a connection of its own, so that a scheduler started again between two
// prints is found again.
void Travail_cups::Connecter() {
    connexion_ =
        Connexion(cups_.httpConnect2(cups_.cupsServer(), cups_.ippPort(), nullptr, AF_UNSPEC,
                                     cups_.cupsEncryption(), 1, delai_connexion_ms, nullptr),
                  cups_.httpClose);
    if (!connexion_) {
        Echouer("Impression impossible : le service d'impression ne répond pas",
                cups_.cupsLastErrorString());
    }
}

void Travail_cups::Commencer_travail() {
    travail_ =
        cups_.cupsCreateJob(connexion_.get(), destination_.c_str(), titre_travail, 0, nullptr);
    if (travail_ == 0) {
        Echouer("Impression impossible : le travail n'a pas pu commencer",
                cups_.cupsLastErrorString());
    }
}

void Travail_cups::Envoyer_document(std::string_view texte) {
    if (cups_.cupsStartDocument(connexion_.get(), destination_.c_str(), travail_, titre_travail,
                                CUPS_FORMAT_TEXT, 1) != HTTP_STATUS_CONTINUE) {
        Echouer("Impression impossible : le document n'a pas pu commencer",
                cups_.cupsLastErrorString());
    }
    while (!texte.empty()) {
        if (abandonne_()) {
            return;
        }
        const std::string_view morceau = texte.substr(0, std::min(texte.size(), taille_morceau));
        if (cups_.cupsWriteRequestData(connexion_.get(), morceau.data(), morceau.size()) !=
            HTTP_STATUS_CONTINUE) {
            Echouer("Impression interrompue : le texte n'a pas pu être envoyé",
                    std::strerror(cups_.httpError(connexion_.get())));
        }
        texte.remove_prefix(morceau.size());
    }
    // Ending the document sends the job to the printer.
    if (!Reussi(cups_.cupsFinishDocument(connexion_.get(), destination_.c_str()))) {
        Echouer("Impression interrompue : le travail n'a pas pu être terminé",
                cups_.cupsLastErrorString());
    }
}

void Travail_cups::Annuler_travail_vide() {
    if (!Reussi(cups_.cupsCancelJob2(connexion_.get(), destination_.c_str(), travail_, 0))) {
        Echouer("Impression interrompue : le travail vide n'a pas pu être terminé",
                cups_.cupsLastErrorString());
    }
    travail_ = 0;
}

void Travail_cups::Annuler() {
    connexion_.reset();
    if (travail_ != 0) {
        cups_.cupsCancelJob2(CUPS_HTTP_DEFAULT, destination_.c_str(), travail_, 0);
        travail_ = 0;
    }
}

void Travail_cups::Echouer(const std::string& quoi, const char* raison) {
    const std::string texte = Message(quoi, raison);
    Annuler();
    throw Erreur_plateforme(texte);
}

} // namespace okavire::systeme
