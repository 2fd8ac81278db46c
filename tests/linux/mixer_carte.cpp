/*
 * Keeps a test sound card in a text file, one control a line, and drives the volume unit against
 * it. The constructor builds a temporary home whose ALSA configuration makes `default` the test
 * plugin, pointed at that file; the destructor puts the environment back and deletes the folder.
 * In between, each query reads the file again, so nothing here can go stale. HOME and
 * XDG_CONFIG_HOME belong to the whole process, so two cards alive together must end in reverse
 * order.
 */
#include "linux/mixer_carte.h"

#include <alsa/asoundlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>

namespace okavire::test {
namespace {

// Empty lines are dropped, and a file that cannot be opened gives an empty list: Ecritures counts
// on this when nothing has been written.
std::vector<std::string> Lignes(const std::string& fichier) {
    std::vector<std::string> lignes;
    std::ifstream flux(fichier);
    for (std::string ligne; std::getline(flux, ligne);) {
        if (!ligne.empty()) {
            lignes.push_back(ligne);
        }
    }
    return lignes;
}

void Ecrire_lignes(const std::string& fichier, const std::vector<std::string>& lignes) {
    std::ofstream flux(fichier, std::ios::trunc);
    for (const std::string& ligne : lignes) {
        flux << ligne << '\n';
    }
}

std::string Nom_controle(const std::string& ligne) {
    return ligne.substr(0, ligne.find('|'));
}

// Values follow the last bar: "Capture Source|enum:Mic,Line,CD|0|2|0 0" gives {0, 0}.
std::vector<long> Valeurs_ligne(const std::string& ligne) {
    std::istringstream flux(ligne.substr(ligne.rfind('|') + 1));
    std::vector<long> valeurs;
    for (long valeur = 0; flux >> valeur;) {
        valeurs.push_back(valeur);
    }
    return valeurs;
}

// Sets the variable, giving its former value, if any.
std::optional<std::string> Remplacer_variable(const char* nom, const std::string& valeur) {
    const char* avant = std::getenv(nom);
    std::optional<std::string> ancienne;
    if (avant != nullptr) {
        // Copied before setenv, which may invalidate the text getenv points to.
        ancienne = avant;
    }
    setenv(nom, valeur.c_str(), 1);
    return ancienne;
}

void Rendre_variable(const char* nom, const std::optional<std::string>& ancienne) {
    if (ancienne) {
        setenv(nom, ancienne->c_str(), 1);
    } else {
        // A variable that was not set is removed again, not left empty.
        unsetenv(nom);
    }
}

} // namespace

Carte_de_test::Carte_de_test(const Description_carte& description, bool en_echec) {
    std::string modele = (std::filesystem::temp_directory_path() / "okavire-carte.XXXXXX");
    // mkdtemp writes the real name over the X's, in the string itself.
    if (mkdtemp(modele.data()) == nullptr) {
        throw std::runtime_error("no temporary directory");
    }
    dossier_ = modele;
    fichier_ = dossier_ + "/carte.txt";
    std::filesystem::create_directory(dossier_ + "/home");
    Ecrire_lignes(fichier_, description);
    // The `!` replaces any earlier `default` control instead of merging with it.
    Ecrire_lignes(dossier_ + "/carte.conf",
                  {"ctl_type.okavire_carte { lib \"" OKAVIRE_CARTE_TEST "\" }",
                   "ctl.!default { type okavire_carte fichier \"" + fichier_ + "\" echec " +
                       (en_echec ? "true" : "false") + " }"});
    // ALSA reads ~/.asoundrc, then $XDG_CONFIG_HOME/alsa/asoundrc (where a PipeWire test
    // stack puts its own): both are the test's.
    const std::string chargement =
        "@hooks [ { func load files [ \"" + dossier_ + "/carte.conf\" ] errors false } ]";
    std::filesystem::create_directories(dossier_ + "/config/alsa");
    Ecrire_lignes(dossier_ + "/home/.asoundrc", {chargement});
    Ecrire_lignes(dossier_ + "/config/alsa/asoundrc", {chargement});
    home_ = Remplacer_variable("HOME", dossier_ + "/home");
    config_ = Remplacer_variable("XDG_CONFIG_HOME", dossier_ + "/config");
    snd_config_update_free_global(); // ALSA reads its configuration again, from the test's
}

Carte_de_test::~Carte_de_test() {
    Rendre_variable("HOME", home_);
    Rendre_variable("XDG_CONFIG_HOME", config_);
    // Drops the cached test configuration once the variables are back, so the next opening reads
    // theirs.
    snd_config_update_free_global();
    std::filesystem::remove_all(dossier_);
}

Valeurs_carte Carte_de_test::Valeurs() const {
    Valeurs_carte valeurs;
    for (const std::string& ligne : Lignes(fichier_)) {
        valeurs[Nom_controle(ligne)] = Valeurs_ligne(ligne);
    }
    return valeurs;
}

std::vector<std::string> Carte_de_test::Ecritures() const {
    return Lignes(fichier_ + ".ecritures");
}

void Carte_de_test::Oublier_ecritures() const {
    // A missing file is no error: this may come before any write.
    std::filesystem::remove(fichier_ + ".ecritures");
}

// Only the text after the last bar changes: {777, 777} turns "...|65535|10000 10000" into
// "...|65535|777 777". Ranges are not checked, an unknown name changes no control, and the record
// of writes is left alone.
void Carte_de_test::Changer(const std::string& nom, const std::vector<long>& valeurs) const {
    std::vector<std::string> lignes = Lignes(fichier_);
    for (std::string& ligne : lignes) {
        if (Nom_controle(ligne) != nom) {
            continue;
        }
        std::string texte;
        for (const long valeur : valeurs) {
            if (!texte.empty()) {
                texte += ' ';
            }
            texte += std::to_string(valeur);
        }
        ligne = ligne.substr(0, ligne.rfind('|') + 1) + texte;
    }
    Ecrire_lignes(fichier_, lignes);
}

void Politique_mixer::Demarrer() {
    mixer.Choisir_entree(Fonctions_mixer::Entree::ligne, 100);
    mixer.Choisir_pas(1);
    mixer.Activer();
    mixer.Preparer_mixer();
    mixer.Regler_volume();
}

// On a range ending at 65535, step 2 puts the master at 32767.
void Politique_mixer::Pas(std::uint8_t niveau) {
    mixer.Choisir_pas(niveau);
    mixer.Regler_volume();
}

} // namespace okavire::test
