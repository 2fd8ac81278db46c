#include "linux/impression/envoi_en_fond.h"

#include <atomic>
#include <mutex>
#include <system_error>
#include <thread>

#include "core/plateforme/erreur_plateforme.h"
#include "linux/impression/travail_cups.h"

namespace okavire::systeme {

// What the waiting thread and the job's thread share. The lock makes the job's end and the
// waiter's giving up exclusive: the job's thread wakes the waiter only while it still waits,
// and the waiter gives up only on a job not yet ended.
struct Envoi_en_fond::Partage {
    std::mutex mutex;
    std::atomic<bool> termine{false};
    std::atomic<bool> abandonne{false};
    // The thread's calls, the cancel of a job given up on included, have not all returned.
    std::atomic<bool> en_cours{true};
    std::string erreur;
};

// The job's thread. It holds its own copy of the library's functions and of the text: the
// printer may be gone by the time a scheduler that did not answer comes back.
void Envoi_en_fond::Executer(std::shared_ptr<Partage> partage, Fonctions_cups cups,
                             std::string texte, Attente_travail* attente) {
    Travail_cups travail(cups, [&partage] { return partage->abandonne.load(); });
    std::string erreur;
    try {
        travail.Envoyer(texte);
    } catch (const std::exception& e) {
        erreur = e.what();
    }
    bool abandonne = false;
    {
        const std::lock_guard verrou(partage->mutex);
        partage->erreur = std::move(erreur);
        partage->termine = true;
        abandonne = partage->abandonne;
        if (!abandonne) {
            attente->Reveiller();
        }
    }
    if (abandonne) {
        travail.Annuler();
    }
    partage->en_cours = false;
}

bool Envoi_en_fond::Bloque() const {
    return dernier_ && dernier_->abandonne && dernier_->en_cours;
}

void Envoi_en_fond::Envoyer(const Fonctions_cups& cups, std::string texte, Attente_travail& attente,
                            Attente_travail::Instant limite) {
    auto partage = std::make_shared<Partage>();
    try {
        std::thread(Executer, partage, cups, std::move(texte), &attente).detach();
    } catch (const std::system_error&) {
        throw Erreur_plateforme("Impression impossible : le système manque de ressources.");
    }
    dernier_ = partage;
    attente.Attendre(limite, [&partage] { return partage->termine.load(); });
    {
        const std::lock_guard verrou(partage->mutex);
        if (!partage->termine) {
            partage->abandonne = true;
            throw Erreur_plateforme(message_sans_reponse);
        }
    }
    if (!partage->erreur.empty()) {
        throw Erreur_plateforme(partage->erreur);
    }
}

} // namespace okavire::systeme
