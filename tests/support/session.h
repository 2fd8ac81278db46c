#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/codage/cp1252.h"
#include "core/editeur/editeur.h"
#include "simulation/plateforme_simulee.h"
#include "support/dossier_temporaire.h"

namespace okavire::support {

// A user's session on the simulated platform, in a fresh working directory that holds the
// voice (each clip's bytes are its own file name, so the journal reads "play A.PHO"), the
// stem file "FICHIER.FIC" holding "TEXTE" and the help text "AIDE.TXT".
class Session {
  public:
    Session();

    // Gives the simulated sound card the common mixer (simulation::Monter_carte_typique),
    // so that the start-up finds a speakers line; by default the card's mixer has no line.
    void Monter_carte_typique();

    // The window's first activation; the journal is then emptied unless asked otherwise.
    void Demarrer(bool garder_journal = false);
    // Types each byte (code page 1252) as a key: key-down, character, key-up.
    void Taper(std::string_view texte);
    // A key that gives no character (function, movement and modifier keys).
    void Appuyer(std::uint16_t touche_virtuelle, Modificateurs modificateurs = {});
    // Lets the simulated time run, tick by tick, until every clip has ended and been noticed.
    void Laisser_finir();
    void Tic(int nombre = 1);

    // The clips started since the journal was last emptied, in order.
    std::vector<std::string> Entendu() const;
    std::vector<std::string> Boites() const;
    const std::vector<std::string>& Journal() const { return plateforme.journal.Lignes(); }
    // The journal as the steps a user would notice: the wave device's own calls left out
    // (the clips stay, as "play ..."), and each run of mixer writes told as one "mixer".
    std::vector<std::string> Deroulement() const;
    void Oublier() { plateforme.journal.Effacer(); }
    const std::string& Gros_caractere() const;
    // The text in code page 1252, a character that the page lacks as '?'.
    std::string Texte() const { return Vers_cp1252(editeur->Zone().Texte()); }

    Dossier_temporaire dossier;
    simulation::Plateforme_simulee plateforme;
    std::unique_ptr<Editeur> editeur;
};

} // namespace okavire::support
