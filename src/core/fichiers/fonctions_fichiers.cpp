/*
 * Carries out whole-file reads, writes and existence tests for callers that hold names and texts
 * as code page 1252 bytes. Names become UTF-8, the fichiers_posix functions do the work, and a
 * failure comes back from them as a step and an errno. The step picks the message, and Signaler
 * presents it. Both reads end in Rendre_lecture, so they report failures alike.
 */
#include "core/fichiers/fonctions_fichiers.h"

#include <cstdint>
#include <string_view>

#include "core/codage/cp1252.h"

namespace okavire {
namespace {

using fichiers_posix::Echec;
using fichiers_posix::Etape;

constexpr std::uint32_t frequence_alarme = 1000;
constexpr std::int32_t duree_alarme_ms = 1000;

// Texts never hold a zero byte: reads and writes stop at the first one.
std::string_view Jusqu_au_premier_zero(std::string_view octets) {
    // Without a zero byte, find gives npos and substr keeps everything; "ab\0cd" gives "ab". The
    // result is a view into the caller's bytes.
    return octets.substr(0, octets.find('\0'));
}

// A system error number as the messages show it: its low 16 bits, unsigned decimal.
std::string Numero(int erreur) {
    return std::to_string(static_cast<std::uint16_t>(erreur));
}

std::string Message_lecture(const Echec& echec, const std::string& nom) {
    if (echec.etape == Etape::ouverture) {
        return "Impossible d'ouvrir le fichier " + Vers_utf8(nom) + " en lecture.";
    }
    return "Erreur lors de la lecture du fichier " + Vers_utf8(nom) + ".";
}

std::string Message_ecriture(const Echec& echec, const std::string& nom) {
    switch (echec.etape) {
    case Etape::ouverture:
        return "Impossible d'ouvrir le fichier " + Vers_utf8(nom) + " en écriture.";
    case Etape::transfert:
        return "Impossible d'écrire dans le fichier en écriture.";
    case Etape::fermeture:
        // Closing leaves the switch for the final return, the one message here that shows the
        // error number.
        break;
    }
    return "Erreur lors de fermeture de fichier écr. n°" + Numero(echec.erreur);
}

} // namespace

Fonctions_fichiers::Fonctions_fichiers(Fonctions_haut_parleur& haut_parleur, Boite_message& boite)
    : haut_parleur_(haut_parleur), boite_(boite) {
    fichiers_posix::Ignorer_depassement_de_taille();
}

std::string Fonctions_fichiers::Lire_fichier(const std::string& nom) {
    // A failed read and an empty file look the same to this caller; Lire_texte keeps them apart.
    return Rendre_lecture(fichiers_posix::Lire_debut(Vers_utf8(nom), taille_lecture), nom)
        .value_or(std::string());
}

std::optional<std::string> Fonctions_fichiers::Lire_texte(const std::string& nom) {
    return Rendre_lecture(fichiers_posix::Lire_tout(Vers_utf8(nom)), nom);
}

// Tells the user of each failure; a failed close still gives the bytes read.
std::optional<std::string>
Fonctions_fichiers::Rendre_lecture(const fichiers_posix::Lecture& lecture, const std::string& nom) {
    if (lecture.echec) {
        Signaler(Message_lecture(*lecture.echec, nom));
    }
    if (lecture.erreur_fermeture != 0) {
        Signaler("Erreur lors de fermeture de fichier lec. n°" + Numero(lecture.erreur_fermeture));
    }
    // Tested again only after the close error, so a read and a close that both fail give two
    // messages.
    if (lecture.echec) {
        return std::nullopt;
    }
    // The copy is needed: the view points into the Lecture, a temporary of the calling expression.
    return std::string(Jusqu_au_premier_zero(lecture.octets));
}

bool Fonctions_fichiers::Ecrire_fichier(const std::string& nom, const std::string& texte) {
    const auto echec = fichiers_posix::Remplacer(Vers_utf8(nom), Jusqu_au_premier_zero(texte));
    if (echec) {
        Signaler(Message_ecriture(*echec, nom));
    }
    return !echec;
}

bool Fonctions_fichiers::Fichier_existe(const std::string& nom) {
    return fichiers_posix::Existe(Vers_utf8(nom));
}

void Fonctions_fichiers::Signaler(const std::string& message) {
    haut_parleur_.Tonalite(frequence_alarme, duree_alarme_ms);
    boite_.Afficher_erreur(message);
}

} // namespace okavire
