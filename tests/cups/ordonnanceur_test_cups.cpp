/*
 * Drives a real CUPS scheduler for the printing tests through the client library, shell commands
 * and signals. A test reads the count of ended jobs, prints, then waits for that count to grow
 * before it reads the file the queue wrote. The environment gives the paths of the file, the
 * scripts and the process id.
 */
#include "cups/ordonnanceur_test_cups.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace okavire::cups {
namespace ordonnanceur {
namespace {

// An unset variable becomes an empty string, because a std::string or a path cannot be built from
// null.
const char* Variable(const char* nom) {
    const char* valeur = std::getenv(nom);
    return valeur == nullptr ? "" : valeur;
}

std::filesystem::path Sortie() {
    return Variable("OKAVIRE_CUPS_SORTIE");
}

constexpr auto attente_generale = std::chrono::seconds(30);
constexpr auto pas_attente = std::chrono::milliseconds(10);

// Asks the condition until it holds, or until the generous bound; tells whether it held.
template <typename Condition> bool Attendre(Condition condition) {
    const auto limite = std::chrono::steady_clock::now() + attente_generale;
    // The condition is asked before the clock, so it is tried at least once and a success after
    // the last sleep still counts.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > limite) {
            return false;
        }
        std::this_thread::sleep_for(pas_attente);
    }
    return true;
}

// The state of the job with this id, among all the scheduler keeps.
ipp_jstate_t Etat_travail(int travail) {
    cups_job_t* travaux = nullptr;
    const int nombre = cupsGetJobs2(CUPS_HTTP_DEFAULT, &travaux, nullptr, 0, CUPS_WHICHJOBS_ALL);
    // A job absent from the list counts as pending, so a wait on it goes on until the bound.
    ipp_jstate_t etat = IPP_JSTATE_PENDING;
    for (int i = 0; i < nombre; ++i) {
        if (travaux[i].id == travail) {
            etat = travaux[i].state;
        }
    }
    cupsFreeJobs(nombre, travaux);
    return etat;
}

} // namespace

bool Outil(const std::string& script) {
    const std::string commande =
        std::string(Variable("OKAVIRE_CUPS_OUTILS")) + "/" + script + " >/dev/null";
    return std::system(commande.c_str()) == 0;
}

bool Supprimer_file() {
    return std::system("lpadmin -x okavire") == 0;
}

int Travaux_termines() {
    cups_job_t* travaux = nullptr;
    const int nombre =
        cupsGetJobs2(CUPS_HTTP_DEFAULT, &travaux, nullptr, 0, CUPS_WHICHJOBS_COMPLETED);
    cupsFreeJobs(nombre, travaux);
    return nombre;
}

std::string Attendre_impression(int deja) {
    // The count in deja must be read before the print starts, or a quick job would already be
    // included in it.
    if (!Attendre([deja] { return Travaux_termines() > deja; })) {
        return "";
    }
    return Sortie_existe() ? support::Lire_octets(Sortie()) : "";
}

bool Sortie_existe() {
    return std::filesystem::exists(Sortie());
}

void Effacer_sortie() {
    std::filesystem::remove(Sortie());
}

int Travail_actif() {
    cups_job_t* travaux = nullptr;
    const int nombre = cupsGetJobs2(CUPS_HTTP_DEFAULT, &travaux, nullptr, 0, CUPS_WHICHJOBS_ACTIVE);
    const int travail = nombre > 0 ? travaux[0].id : 0;
    cupsFreeJobs(nombre, travaux);
    return travail;
}

ipp_jstate_t Attendre_fin_travail(int travail) {
    ipp_jstate_t etat = IPP_JSTATE_PENDING;
    Attendre([&] {
        etat = Etat_travail(travail);
        // CUPS orders its job states: cancelled, aborted and completed come last, so this holds
        // for each way a job can end.
        return etat >= IPP_JSTATE_CANCELED;
    });
    return etat;
}

// cups-demarrer wrote the scheduler's process id in the test's directory.
Ordonnanceur_fige::Ordonnanceur_fige() {
    std::ifstream(std::filesystem::path(Variable("OKAVIRE_CUPS_DIR")) / "cupsd.pid") >> pid_;
    EXPECT_GT(pid_, 0) << "no scheduler to stop";
    // The id stays 0 when the file cannot be read, and kill with 0 would signal the test's own
    // process group.
    if (pid_ > 0) {
        EXPECT_EQ(kill(pid_, SIGSTOP), 0);
    }
}

Ordonnanceur_fige::~Ordonnanceur_fige() {
    if (pid_ > 0) {
        kill(pid_, SIGCONT);
    }
}

} // namespace ordonnanceur

namespace {

// The simulated platform with another printer in its place.
Plateforme Avec_imprimante(const Plateforme& p, Imprimante& imprimante) {
    // The values go by position, so they must follow the order of Plateforme's members.
    return Plateforme{p.etiquettes,   p.boite,    p.minuterie, p.fenetre, p.vue_texte,
                      p.mesure,       p.horloge,  p.version,   p.bip,     p.ports,
                      p.ecran_veille, imprimante, p.wave,      p.mixer};
}

} // namespace

Session_cups::Session_cups(Imprimante& imprimante)
    : plateforme_(Avec_imprimante(session.plateforme.plateforme, imprimante)) {
    // The editor is built again on the platform that holds the given printer, and before the
    // start, so that the session runs on it.
    session.editeur = std::make_unique<Editeur>(plateforme_);
    session.Demarrer();
}

} // namespace okavire::cups
