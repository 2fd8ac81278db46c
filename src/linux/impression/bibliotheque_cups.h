#pragma once

#include <cups/cups.h>

namespace okavire::systeme {

// The client library's functions the printer calls, each typed as the library's header
// declares it, so that a wrong signature does not compile.
struct Fonctions_cups {
    decltype(&::httpConnect2) httpConnect2 = nullptr;
    decltype(&::httpClose) httpClose = nullptr;
    decltype(&::httpError) httpError = nullptr;
    decltype(&::cupsServer) cupsServer = nullptr;
    decltype(&::ippPort) ippPort = nullptr;
    decltype(&::cupsEncryption) cupsEncryption = nullptr;
    decltype(&::cupsLastErrorString) cupsLastErrorString = nullptr;
    decltype(&::cupsGetNamedDest) cupsGetNamedDest = nullptr;
    decltype(&::cupsFreeDests) cupsFreeDests = nullptr;
    decltype(&::cupsCreateJob) cupsCreateJob = nullptr;
    decltype(&::cupsStartDocument) cupsStartDocument = nullptr;
    decltype(&::cupsWriteRequestData) cupsWriteRequestData = nullptr;
    decltype(&::cupsFinishDocument) cupsFinishDocument = nullptr;
    decltype(&::cupsCancelJob2) cupsCancelJob2 = nullptr;
};

// The printing client library, loaded the first time it is needed rather than at the
// program's start: it brings a dozen libraries of its own, which would delay the first key
// heard, while printing is rare. Once loaded it stays loaded.
class Bibliotheque_cups {
  public:
    // Loads the library and resolves its functions, the first time; raises the platform's
    // error when the library or one of its functions is missing, and tries again next time.
    const Fonctions_cups& Charger();

  private:
    void* poignee_ = nullptr;
    Fonctions_cups fonctions_;
};

} // namespace okavire::systeme
