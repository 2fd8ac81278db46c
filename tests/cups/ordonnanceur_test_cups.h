#pragma once

#include <cups/cups.h>

#include <memory>
#include <string>

#include "core/editeur/editeur.h"
#include "linux/impression/imprimante_cups.h"
#include "support/session.h"

namespace okavire::cups {

// The scheduler that tests/outils/avec-cups started for the tests, reached through its
// scripts: its default queue "okavire" writes each job, in UTF-8, to one file.
namespace ordonnanceur {

// Runs one of avec-cups's scripts (cups-arreter, cups-demarrer, cups-file-texte) and
// tells whether it succeeded.
bool Outil(const std::string& script);
// Removes the default queue: there is then no default printer.
bool Supprimer_file();
// The number of jobs the scheduler has completed.
int Travaux_termines();
// Waits (bounded generously) until the scheduler has completed more than `deja` jobs, then
// gives what the last one printed; empty when none came.
std::string Attendre_impression(int deja);
// Whether the queue's file exists (it is removed before each test).
bool Sortie_existe();
void Effacer_sortie();
// The id of a job not yet ended, 0 when there is none.
int Travail_actif();
// Waits (bounded generously) until the job has ended, and gives its state.
ipp_jstate_t Attendre_fin_travail(int travail);

// The scheduler stopped (SIGSTOP) for the guard's life: its socket takes connections and
// nothing answers them, as when it hangs. It goes on again whatever the test does.
class Ordonnanceur_fige {
  public:
    Ordonnanceur_fige();
    ~Ordonnanceur_fige();
    Ordonnanceur_fige(const Ordonnanceur_fige&) = delete;
    Ordonnanceur_fige& operator=(const Ordonnanceur_fige&) = delete;

  private:
    int pid_ = 0;
};

} // namespace ordonnanceur

// A session on the simulated platform whose printer is the real one (or one the test puts
// around it), started and with an empty journal.
class Session_cups {
  public:
    explicit Session_cups(Imprimante& imprimante);
    Session_cups() : Session_cups(imprimante_cups) {}

    systeme::Imprimante_cups imprimante_cups;
    support::Session session;

  private:
    Plateforme plateforme_;
};

} // namespace okavire::cups
