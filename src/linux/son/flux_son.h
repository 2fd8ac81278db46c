#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "linux/son/melangeur.h"

namespace okavire::systeme {

// The one stream of the process on the desktop's sound server, whose real-time callback asks the
// mixer for every cycle's samples. Made, rested and woken from threads that are not the
// callback's, never waiting on the server.
class Flux_son {
  public:
    virtual ~Flux_son() = default;

    // The stream has lost its server: no callback comes any more.
    virtual bool Perdu() = 0;
    // Out of rest: the callback asks for the mix from the next cycle on.
    virtual void Activer() = 0;
    // A clip has been written while the stream is active: a stream that holds much silence
    // ahead may drop it, so that the clip is heard at once.
    virtual void Devancer() {}
    // At rest, once no clip plays: no callback, the server mixes nothing for it and lets its
    // sink idle.
    virtual void Reposer() = 0;
    // Whether resting now can cost nothing to the other programs' sound: not while another
    // program's stream runs in the same graph, whose cycle a stream leaving it may miss.
    virtual bool Repos_permis() = 0;
};

// What a stream is opened with: the mixer it plays, and what it calls, from its own thread
// (not the callback), once it has lost its server or another program's stream starts or
// stops.
struct Contexte_flux {
    Melangeur& melangeur;
    std::function<void()> alerte;
};

// Opens the stream, at rest: 0, or an error number, positive. It may wait on the server.
using Ouvreur_flux = std::function<int(const Contexte_flux&, std::unique_ptr<Flux_son>&)>;

// Makes a stream of a route whose constructor takes the context and opens it with
// `Ouvrir()`, handing it over only once it is open.
template <typename Flux>
int Ouvrir_flux_de(const Contexte_flux& contexte, std::unique_ptr<Flux_son>& flux) {
    auto ouvert = std::make_unique<Flux>(contexte);
    if (const int erreur = ouvert->Ouvrir(); erreur != 0) {
        return erreur;
    }
    flux = std::move(ouvert);
    return 0;
}

// The time of the callbacks and of the courier: the monotonic clock, in nanoseconds.
std::int64_t Instant_son();

} // namespace okavire::systeme
