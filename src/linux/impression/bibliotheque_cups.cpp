/*
 * Opens the CUPS client library at run time and gives callers a table of its functions. Charger
 * returns the table it holds once a handle is stored; before that it opens the library, looks up
 * each function by name and keeps the result. A failed step leaves through Echouer as an
 * Erreur_plateforme.
 */
#include "linux/impression/bibliotheque_cups.h"

#include <dlfcn.h>

#include <string>

#include "core/plateforme/erreur_plateforme.h"

namespace okavire::systeme {
namespace {

constexpr const char* nom_bibliotheque = "libcups.so.2";

// Raises the printer's error: what failed, then the loader's reason.
[[noreturn]] void Echouer(const std::string& quoi) {
    // Read once into a variable, since dlerror clears its message as it returns it: a second call
    // would give null.
    const char* raison = dlerror();
    throw Erreur_plateforme(raison == nullptr ? quoi + "."
                                              : quoi + " (" + std::string(raison) + ").");
}

// The pointer type is deduced from the member passed in, so the cast takes the library header's
// own signature.
template <typename Fonction> void Resoudre(void* poignee, const char* nom, Fonction& fonction) {
    fonction = reinterpret_cast<Fonction>(dlsym(poignee, nom));
    if (fonction == nullptr) {
        Echouer("Impression impossible : le service d'impression est incomplet");
    }
}

Fonctions_cups Resoudre_tout(void* poignee) {
    Fonctions_cups f;
    // The name looked up is the member's own, so that each pointer gets its function.
#define OKAVIRE_RESOUDRE(nom) Resoudre(poignee, #nom, f.nom)
    OKAVIRE_RESOUDRE(httpConnect2);
    OKAVIRE_RESOUDRE(httpClose);
    OKAVIRE_RESOUDRE(httpError);
    OKAVIRE_RESOUDRE(cupsServer);
    OKAVIRE_RESOUDRE(ippPort);
    OKAVIRE_RESOUDRE(cupsEncryption);
    OKAVIRE_RESOUDRE(cupsLastErrorString);
    OKAVIRE_RESOUDRE(cupsGetNamedDest);
    OKAVIRE_RESOUDRE(cupsFreeDests);
    OKAVIRE_RESOUDRE(cupsCreateJob);
    OKAVIRE_RESOUDRE(cupsStartDocument);
    OKAVIRE_RESOUDRE(cupsWriteRequestData);
    OKAVIRE_RESOUDRE(cupsFinishDocument);
    OKAVIRE_RESOUDRE(cupsCancelJob2);
#undef OKAVIRE_RESOUDRE
    return f;
}

} // namespace

const Fonctions_cups& Bibliotheque_cups::Charger() {
    if (poignee_ != nullptr) {
        return fonctions_;
    }
    // RTLD_NOW makes an unresolved symbol fail here rather than in the middle of a print.
    void* poignee = dlopen(nom_bibliotheque, RTLD_NOW | RTLD_LOCAL);
    if (poignee == nullptr) {
        Echouer("Impression impossible : le service d'impression n'est pas installé");
    }
    fonctions_ = Resoudre_tout(poignee);
    // Stored last: Resoudre_tout may throw, and a handle kept before it would make the next call
    // return a table of null pointers.
    poignee_ = poignee;
    return fonctions_;
}

} // namespace okavire::systeme
