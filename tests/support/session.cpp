#include "support/session.h"

#include "core/parole/banque_sons.h"
#include "simulation/mixer_simule.h"

namespace okavire::support {
namespace {

// The virtual key of the key that types a character; only the keys that the editor
// dispatches on key-down matter, the others are consumed whatever their code.
std::uint16_t Touche_du_caractere(std::uint8_t caractere) {
    if (caractere >= 'a' && caractere <= 'z') {
        return static_cast<std::uint16_t>(caractere - 32);
    }
    if ((caractere >= 'A' && caractere <= 'Z') || (caractere >= '0' && caractere <= '9')) {
        return caractere;
    }
    switch (caractere) {
    case 8:
    case 13:
    case 27:
    case 32:
        return caractere;
    default:
        return 0xBF;
    }
}

} // namespace

Session::Session() {
    for (const auto& nom : Banque_sons::Liste_chargement()) {
        Ecrire_octets(nom, nom);
    }
    Ecrire_octets("FICHIER.FIC", "TEXTE");
    Ecrire_octets("AIDE.TXT", "Aide\r\nF1");
    // A clock that leaps a second at every read: the calibration finds a rate of zero, so
    // the pauses of the simulated editor end at once.
    plateforme.horloge.pas = 1000;
    editeur = std::make_unique<Editeur>(plateforme.plateforme);
}

void Session::Monter_carte_typique() {
    simulation::Monter_carte_typique(plateforme.mixer);
}

void Session::Demarrer(bool garder_journal) {
    editeur->Demarrer();
    if (!garder_journal) {
        Oublier();
    }
}

void Session::Taper(std::string_view texte) {
    for (const char c : texte) {
        const auto caractere = static_cast<std::uint8_t>(c);
        const std::uint16_t touche = Touche_du_caractere(caractere);
        editeur->Touche_enfoncee(touche, {});
        editeur->Caractere_recu(caractere);
        editeur->Touche_relachee(touche);
    }
}

void Session::Appuyer(std::uint16_t touche_virtuelle, Modificateurs modificateurs) {
    editeur->Touche_enfoncee(touche_virtuelle, modificateurs);
    editeur->Touche_relachee(touche_virtuelle);
}

void Session::Tic(int nombre) {
    for (int i = 0; i < nombre; ++i) {
        editeur->Tic_minuterie();
    }
}

void Session::Laisser_finir() {
    // A tick that finds the last clip over also runs the follow-up work that may start
    // another clip, so the session is quiet once a tick leaves nothing playing.
    for (int essai = 0; essai < 100000; ++essai) {
        Tic();
        if (editeur->Son().Son_termine() && editeur->Son().Ouvertures_en_cours() == 0) {
            return;
        }
        plateforme.wave.Avancer(1);
    }
}

std::vector<std::string> Session::Entendu() const {
    std::vector<std::string> clips;
    for (const auto& ligne : plateforme.journal.Filtrer("play ")) {
        clips.push_back(ligne.substr(5));
    }
    return clips;
}

std::vector<std::string> Session::Deroulement() const {
    std::vector<std::string> etapes;
    for (const auto& ligne : plateforme.journal.Lignes()) {
        if (ligne.starts_with("wave ")) {
            continue;
        }
        const std::string etape = ligne.starts_with("mixer set ") ? "mixer" : ligne;
        if (etape != "mixer" || etapes.empty() || etapes.back() != "mixer") {
            etapes.push_back(etape);
        }
    }
    return etapes;
}

std::vector<std::string> Session::Boites() const {
    std::vector<std::string> boites;
    for (const auto& ligne : plateforme.journal.Lignes()) {
        if (ligne.starts_with("box ") || ligne.starts_with("platform box ")) {
            boites.push_back(ligne);
        }
    }
    return boites;
}

const std::string& Session::Gros_caractere() const {
    return plateforme.etiquettes.Legende(Etiquette::gros_caractere);
}

} // namespace okavire::support
