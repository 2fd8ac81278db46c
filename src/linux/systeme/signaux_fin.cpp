/*
 * The handler writes the signal's number as one byte on a pipe, and Lire_signal later drains it in
 * ordinary code. The handler finds the pipe through an atomic shared by the whole process, hence
 * the single instance.
 */
#include "linux/systeme/signaux_fin.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <system_error>

namespace okavire::systeme {
namespace {

constexpr int signaux_de_fin[] = {SIGTERM, SIGINT, SIGHUP};

// The pipe's writing end, for the handler: a signal handler can reach nothing else.
std::atomic<int> ecriture_signal{-1};

extern "C" void Noter_signal(int numero) {
    // write may change errno, which the interrupted code may be about to read.
    const int erreur = errno;
    const auto octet = static_cast<unsigned char>(numero);
    [[maybe_unused]] const ssize_t ecrit = write(ecriture_signal.load(), &octet, 1);
    errno = erreur;
}

void Installer(void (*gestionnaire)(int)) {
    struct sigaction action {};
    action.sa_handler = gestionnaire;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int numero : signaux_de_fin) {
        sigaction(numero, &action, nullptr);
    }
}

} // namespace

Signaux_de_fin::Signaux_de_fin() {
    int tube[2];
    // Non-blocking, so that a full pipe cannot stall the handler and an empty one ends the loop in
    // Lire_signal.
    if (pipe2(tube, O_CLOEXEC | O_NONBLOCK) != 0) {
        throw std::system_error(errno, std::generic_category(), "pipe2");
    }
    lecture_ = tube[0];
    ecriture_ = tube[1];
    // Stored before the handler is installed, so that no signal finds it still at -1.
    ecriture_signal.store(ecriture_);
    Installer(Noter_signal);
}

Signaux_de_fin::~Signaux_de_fin() {
    // The default action comes back first, so that a later signal is not written to a closed
    // descriptor.
    Installer(SIG_DFL);
    ecriture_signal.store(-1);
    close(lecture_);
    close(ecriture_);
}

int Signaux_de_fin::Lire_signal() {
    int dernier = 0;
    unsigned char octet = 0;
    while (read(lecture_, &octet, 1) == 1) {
        dernier = octet;
    }
    return dernier;
}

} // namespace okavire::systeme
