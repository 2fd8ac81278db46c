#include "fuzz/dossier_fuzz.h"

#include <sys/stat.h>

#include <array>
#include <string_view>
#include <system_error>

#include "core/parole/banque_sons.h"

namespace okavire::fuzz {
namespace {

namespace fs = std::filesystem;

const fs::path reserve = ".reserve";

constexpr std::size_t taille_texte_long = 100000;
constexpr std::size_t taille_paragraphe_long = 20000;
constexpr std::size_t taille_clip_trop_long = 100001;

// 100 kB of short paragraphs: a long text to load, wrap and save.
std::string Texte_long() {
    std::string texte;
    while (texte.size() < taille_texte_long) {
        texte += "Le chat dort sur le tapis \xE9t\xE9 comme hiver.\r\n";
    }
    return texte;
}

// One paragraph of words with no line break, and one word with no blank: an edit in their
// middle moves every display line after it.
std::string Paragraphe_long() {
    std::string texte;
    while (texte.size() < taille_paragraphe_long) {
        texte += "le chat dort sur le tapis ";
    }
    return texte;
}

// Every byte but the zero and '/', in order.
std::string Binaire() {
    std::string octets;
    for (int octet = 1; octet < 256; ++octet) {
        if (octet != '/') {
            octets += static_cast<char>(octet);
        }
    }
    return octets;
}

constexpr std::size_t nombre_contenus = 14;

// The contents that a file of the working directory may hold, stored once in the reserve
// and hard-linked into place: the editor replaces a file by renaming a new one over it, so
// the reserve itself is never written.
std::array<std::string, nombre_contenus> Contenus() {
    using namespace std::string_literals;
    return {"TEXTE"s,
            ""s,
            "Une ligne\r\nune autre \xE9t\xE9\r\n"s,
            Texte_long(),
            Paragraphe_long(),
            std::string(taille_paragraphe_long, 'm'),
            std::string(taille_clip_trop_long, 'U'),
            "AB\0CD"s,
            "\r\n\r\r\n\n"s,
            "\xC3\xA9t\xC3\xA9"s,
            "\xEF\xBB\xBF"
            "D\xC3\xA9j\xC3\xA0 \xE2\x82\xAC\r\n"s,
            "\xC3\xA9t\xC3\xA9 \xF0\x9F\x98\x80"s,
            Binaire(),
            "\x80"s};
}

// The states of a file beyond its contents; the first of them, nombre_contenus, leaves it
// missing.
constexpr std::size_t etat_dossier = nombre_contenus + 1;
constexpr std::size_t etat_tube = nombre_contenus + 2;
constexpr std::size_t nombre_etats = nombre_contenus + 3;

const std::array<std::string_view, 4> fichiers_texte = {"FICHIER.FIC", "AIDE.TXT", "TEXTE.TXT",
                                                        "TEXTE.PAS"};
const fs::path disquette = "A:";
const std::array<std::string_view, 2> fichiers_disquette = {"A:/TEXTE.TXT", "A:/TEXTE.PAS"};
constexpr std::size_t clips_alteres_au_plus = 4;

} // namespace

Dossier_fuzz::Dossier_fuzz() {
    for (const auto& nom : Banque_sons::Liste_chargement()) {
        support::Ecrire_octets(nom, nom);
        clips_.insert(nom);
    }
    fs::create_directory(reserve);
    const auto contenus = Contenus();
    for (std::size_t i = 0; i < contenus.size(); ++i) {
        support::Ecrire_octets(reserve / std::to_string(i), contenus[i]);
    }
}

void Dossier_fuzz::Preparer(Lecteur_octets& lecteur) {
    Effacer_ajouts();
    for (const std::string_view nom : fichiers_texte) {
        Placer(std::string(nom), lecteur.Choix(nombre_etats));
    }
    if (lecteur.Oui()) {
        fs::create_directory(disquette);
        for (const std::string_view nom : fichiers_disquette) {
            Placer(std::string(nom), lecteur.Choix(nombre_etats));
        }
    }
    const std::size_t nombre_clips = lecteur.Choix(clips_alteres_au_plus + 1);
    for (std::size_t i = 0; i < nombre_clips; ++i) {
        Placer_clip(lecteur);
    }
}

void Dossier_fuzz::Alterer(Lecteur_octets& lecteur) {
    const std::string nom(fichiers_texte[lecteur.Choix(fichiers_texte.size())]);
    std::error_code ignoree;
    fs::remove_all(nom, ignoree);
    Placer(nom, lecteur.Choix(nombre_etats));
}

// Everything the last input left, the editor's writes included, goes; the clips it
// changed get their own bytes back.
void Dossier_fuzz::Effacer_ajouts() {
    for (const auto& entree : fs::directory_iterator(".")) {
        const std::string nom = entree.path().filename().string();
        if (nom != reserve.string() && !clips_.contains(nom)) {
            fs::remove_all(entree.path());
        }
    }
    for (const auto& nom : clips_alteres_) {
        fs::remove_all(nom);
        support::Ecrire_octets(nom, nom);
    }
    clips_alteres_.clear();
}

void Dossier_fuzz::Placer(const std::string& nom, std::size_t etat) {
    if (etat < nombre_contenus) {
        fs::create_hard_link(reserve / std::to_string(etat), nom);
    } else if (etat == etat_dossier) {
        fs::create_directory(nom);
    } else if (etat == etat_tube) {
        mkfifo(nom.c_str(), 0600);
    }
}

void Dossier_fuzz::Placer_clip(Lecteur_octets& lecteur) {
    const auto& liste = Banque_sons::Liste_chargement();
    const std::string& nom = liste[lecteur.Choix(liste.size())];
    if (clips_alteres_.insert(nom).second) {
        fs::remove(nom);
        Placer(nom, lecteur.Choix(nombre_etats));
    }
}

} // namespace okavire::fuzz
