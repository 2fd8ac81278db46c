// Reading clips and text files of any content, and saving texts under any name the stem
// can give: a clip is the file's bytes up to the first zero byte and the clip limit, a
// text all of them up to the first zero byte, and a text saved without a message reads
// back as it was, the bank holding what was read. A text file read in its encoding and
// saved in it gives back its bytes, and a text saved in an encoding reads back as itself.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "core/codage/codage_fichier.h"
#include "core/codage/cp1252.h"
#include "core/codage/sauts_de_ligne.h"
#include "core/fichiers/fonctions_fichiers.h"
#include "core/parole/banque_sons.h"
#include "fuzz/lecteur_octets.h"
#include "fuzz/regles.h"
#include "simulation/journal.h"
#include "simulation/materiel_simule.h"
#include "simulation/plateforme_simulee.h"
#include "support/dossier_temporaire.h"

namespace okavire::fuzz {
namespace {

constexpr std::size_t longueur_nom_au_plus = 12;
const std::string fichier_lu = std::string(Fiche(Clip::lettre_a).fichier);

std::string_view Jusqu_au_premier_zero(std::string_view octets) {
    return octets.substr(0, octets.find('\0'));
}

// A name as a stem may give it: any byte but '/' and the zero byte, which a text of the
// editor never holds.
std::string Nom(Lecteur_octets& lecteur) {
    std::string nom = lecteur.Chaine(longueur_nom_au_plus);
    for (char& c : nom) {
        if (c == '/' || c == '\0') {
            c = '_';
        }
    }
    return nom;
}

// One input's files: the platform's box and tone journalled, the working directory
// emptied when the input is done.
struct Banc {
    simulation::Plateforme_simulee plateforme;
    Fonctions_haut_parleur haut_parleur{plateforme.version, plateforme.bip, plateforme.ports,
                                        plateforme.horloge};
    Fonctions_fichiers fichiers{haut_parleur, plateforme.boite};

    Banc() { plateforme.horloge.pas = 1000; }
    ~Banc() {
        for (const auto& entree : std::filesystem::directory_iterator(".")) {
            std::error_code ignoree;
            std::filesystem::remove_all(entree.path(), ignoree);
        }
    }
    bool Sans_message() const { return plateforme.journal.Filtrer("box ").empty(); }
};

void Verifier_lectures(Banc& banc, std::string_view contenu) {
    support::Ecrire_octets(fichier_lu, contenu);
    const std::string_view attendu = Jusqu_au_premier_zero(contenu);
    const std::string clip = banc.fichiers.Lire_fichier(fichier_lu);
    Exiger(clip == attendu.substr(0, Fonctions_fichiers::taille_lecture),
           "a clip is the file's start, up to its first zero byte and the limit");
    const auto texte = banc.fichiers.Lire_texte(fichier_lu);
    Exiger(texte && *texte == attendu, "a text is every byte up to the first zero byte");
    Exiger(banc.Sans_message(), "a readable file read without a message");

    Banque_sons banque;
    banque.Charger([&](const std::string& nom) {
        return nom == fichier_lu ? banc.fichiers.Lire_fichier(nom) : std::string();
    });
    Exiger(banque.Son(Clip::lettre_a) == clip, "the bank holds the clip as read");
    for (int code = 0; code < 256; ++code) {
        const std::string& son = banque.Choisir_son(static_cast<std::uint8_t>(code));
        Exiger(son.size() <= Fonctions_fichiers::taille_lecture, "no clip over the limit");
    }
}

void Verifier_sauvegarde(Banc& banc, const std::string& nom, std::string_view contenu) {
    banc.plateforme.journal.Effacer();
    banc.fichiers.Ecrire_fichier(nom, std::string(contenu));
    if (!banc.Sans_message()) {
        return;
    }
    Exiger(banc.fichiers.Fichier_existe(nom), "a saved file exists");
    const auto relu = banc.fichiers.Lire_texte(nom);
    Exiger(relu && *relu == Jusqu_au_premier_zero(contenu), "a saved text reads back whole");
    for (const auto& entree : support::Entrees()) {
        Exiger(entree == fichier_lu || entree == Vers_utf8(nom),
               "a save leaves its file and nothing else");
    }
}

// What F3 and F2 do with the file's bytes: decoded as the editor's text, then encoded
// back; then the text saved in each encoding, read and decoded again.
void Verifier_codage(Banc& banc, const std::string& nom) {
    const auto octets = banc.fichiers.Lire_texte(fichier_lu);
    Exiger(octets.has_value(), "a readable file read");
    const Texte_fichier lu = Decoder_fichier(*octets);
    Exiger(Uniformiser_sauts(lu.texte, lu.fin_de_ligne) != lu.texte ||
               Encoder_fichier(lu.texte, lu.codage, lu.fin_de_ligne) == *octets,
           "a text saved in the encoding and line breaks it was read in is the file's bytes");
    Exiger(lu.codage != Codage_fichier::cp1252 || lu.texte == Depuis_cp1252(*octets),
           "a file not read as UTF-8 is taken byte for byte");
    for (const auto codage : {Codage_fichier::utf8, Codage_fichier::utf8_avec_marque}) {
        banc.plateforme.journal.Effacer();
        banc.fichiers.Ecrire_fichier(nom, Encoder_fichier(lu.texte, codage, lu.fin_de_ligne));
        if (!banc.Sans_message()) {
            continue;
        }
        const Texte_fichier relu = Decoder_fichier(banc.fichiers.Lire_texte(nom).value_or(""));
        Exiger(relu.texte == Uniformiser_sauts(lu.texte, lu.fin_de_ligne),
               "a text saved in UTF-8 reads back as itself, its line breaks of one kind");
        Exiger(relu.codage == codage ||
                   (codage == Codage_fichier::utf8 && relu.codage == Codage_fichier::cp1252),
               "a text saved in UTF-8 reads back in it, or as ASCII");
    }
}

} // namespace
} // namespace okavire::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
    using namespace okavire::fuzz;
    // Made once for the whole fuzzing run, emptied after each input.
    static okavire::support::Dossier_temporaire dossier;
    Lecteur_octets lecteur(donnees, taille);
    const bool au_dela_de_la_limite = lecteur.Oui();
    const std::string nom = Nom(lecteur);
    std::string contenu;
    while (!lecteur.Fini()) {
        contenu += static_cast<char>(lecteur.Octet());
    }
    // A clip over the limit, the input's bytes repeated past it.
    while (au_dela_de_la_limite && !contenu.empty() &&
           contenu.size() <= okavire::Fonctions_fichiers::taille_lecture) {
        contenu += contenu;
    }
    Banc banc;
    Verifier_lectures(banc, contenu);
    Verifier_sauvegarde(banc, nom, contenu);
    Verifier_codage(banc, nom);
    return 0;
}
