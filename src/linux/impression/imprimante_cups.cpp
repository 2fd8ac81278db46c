#include "linux/impression/imprimante_cups.h"

#include <cstring>

#include "core/codage/cp1252.h"
#include "core/plateforme/erreur_plateforme.h"

namespace okavire::systeme {
namespace {

// How long the scheduler may take to accept the connection.
constexpr int delai_connexion_ms = 30000;
constexpr const char* titre_travail = "Texte OKAVIRE";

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

void Imprimante_cups::Ouvrir() {
    Liberer();
    cups_ = &bibliotheque_.Charger();
    Trouver_destination();
    connexion_ =
        Connexion(cups_->httpConnect2(cups_->cupsServer(), cups_->ippPort(), nullptr, AF_UNSPEC,
                                      cups_->cupsEncryption(), 1, delai_connexion_ms, nullptr),
                  cups_->httpClose);
    if (!connexion_) {
        Echouer("Impression impossible : le service d'impression ne répond pas",
                cups_->cupsLastErrorString());
    }
    Commencer_travail();
}

// The user's default destination: the one chosen in the user's printer options, else the
// scheduler's default.
void Imprimante_cups::Trouver_destination() {
    cups_dest_t* destination = cups_->cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr);
    if (destination == nullptr) {
        Echouer("Impression impossible : aucune imprimante par défaut",
                cups_->cupsLastErrorString());
    }
    destination_ = destination->name;
    cups_->cupsFreeDests(1, destination);
}

// Creates the job; its document starts with the first line.
void Imprimante_cups::Commencer_travail() {
    travail_ =
        cups_->cupsCreateJob(connexion_.get(), destination_.c_str(), titre_travail, 0, nullptr);
    if (travail_ == 0) {
        Echouer("Impression impossible : le travail n'a pas pu commencer",
                cups_->cupsLastErrorString());
    }
}

void Imprimante_cups::Commencer_document() {
    if (cups_->cupsStartDocument(connexion_.get(), destination_.c_str(), travail_, titre_travail,
                                 CUPS_FORMAT_TEXT, 1) != HTTP_STATUS_CONTINUE) {
        Echouer("Impression impossible : le document n'a pas pu commencer",
                cups_->cupsLastErrorString());
    }
    document_commence_ = true;
}

void Imprimante_cups::Ecrire_ligne(std::string_view ligne) {
    if (!connexion_) {
        throw Erreur_plateforme("Impression impossible : aucun travail d'impression ouvert.");
    }
    if (!document_commence_) {
        Commencer_document();
    }
    const std::string texte = Vers_utf8(ligne) + "\n";
    if (cups_->cupsWriteRequestData(connexion_.get(), texte.data(), texte.size()) !=
        HTTP_STATUS_CONTINUE) {
        Echouer("Impression interrompue : une ligne n'a pas pu être envoyée",
                std::strerror(cups_->httpError(connexion_.get())));
    }
}

// Ends the document, which sends the job to the printer. A job with no line has no
// document, which the scheduler refuses to print: it is cancelled, as there is nothing to
// print. After a failed line the job is already cancelled and there is nothing left to end.
void Imprimante_cups::Fermer() {
    if (!connexion_) {
        return;
    }
    if (!document_commence_) {
        if (!Reussi(cups_->cupsCancelJob2(connexion_.get(), destination_.c_str(), travail_, 0))) {
            Echouer("Impression interrompue : le travail vide n'a pas pu être terminé",
                    cups_->cupsLastErrorString());
        }
    } else if (!Reussi(cups_->cupsFinishDocument(connexion_.get(), destination_.c_str()))) {
        Echouer("Impression interrompue : le travail n'a pas pu être terminé",
                cups_->cupsLastErrorString());
    }
    Liberer();
}

void Imprimante_cups::Echouer(const std::string& quoi, const char* raison) {
    const std::string texte = Message(quoi, raison);
    // The job's connection may be broken in the middle of a document: the cancel goes
    // through a connection of its own, and fails as well when the scheduler is gone.
    connexion_.reset();
    if (travail_ != 0) {
        cups_->cupsCancelJob2(CUPS_HTTP_DEFAULT, destination_.c_str(), travail_, 0);
    }
    Liberer();
    throw Erreur_plateforme(texte);
}

void Imprimante_cups::Liberer() {
    connexion_.reset();
    destination_.clear();
    travail_ = 0;
    document_commence_ = false;
}

} // namespace okavire::systeme
