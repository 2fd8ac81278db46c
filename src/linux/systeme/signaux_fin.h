#pragma once

namespace okavire::systeme {

// Turns the signals that ask a program to end (SIGTERM, SIGINT, SIGHUP) into a byte on a
// pipe, so that the window's thread ends the editor cleanly from its own event loop rather
// than inside a signal handler. One instance for the run.
class Signaux_de_fin {
  public:
    Signaux_de_fin();
    ~Signaux_de_fin();
    Signaux_de_fin(const Signaux_de_fin&) = delete;
    Signaux_de_fin& operator=(const Signaux_de_fin&) = delete;

    // Becomes readable once one of the signals has come.
    int Descripteur() const { return lecture_; }
    // Empties the pipe; returns the last signal read, 0 when none.
    int Lire_signal();

  private:
    int lecture_ = -1;
    int ecriture_ = -1;
};

} // namespace okavire::systeme
