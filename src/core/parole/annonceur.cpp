#include "core/codage/cp1252.h"
#include "core/editeur/editeur.h"
#include "core/parole/accents.h"

namespace okavire {
namespace {

constexpr std::uint8_t rien_a_dire = 255;
constexpr std::uint8_t code_shift = 216;
constexpr std::uint8_t code_verrou_majuscules = 220;

bool Est_minuscule(std::uint8_t code) {
    return code >= 'a' && code <= 'z';
}

bool Est_deplacement(std::uint8_t code) {
    return code >= 233 && code <= 240;
}

} // namespace

std::uint8_t Editeur::Extraire_code() {
    if (etat.file_parole.empty()) {
        return rien_a_dire;
    }
    const auto code = static_cast<std::uint8_t>(etat.file_parole.front());
    etat.file_parole.erase(0, 1);
    return code;
}

void Editeur::Annoncer_suivant() {
    etat.code_courant = Extraire_code();
    Afficher_gros_caractere(etat.code_courant);
    if (etat.touche_etendue == 0) {
        etat.code_courant = Code_accent(etat.code_courant);
    }
    if (etat.touche_etendue == 1) {
        etat.touche_etendue = 0;
    }
    if (Est_minuscule(etat.code_courant)) {
        etat.code_courant = static_cast<std::uint8_t>(etat.code_courant - 32);
    }
    const std::uint8_t code = etat.code_courant;
    if (etat.mode_majuscule == 1 && code == code_verrou_majuscules) {
        return;
    }
    if (code == code_verrou_majuscules) {
        etat.mode_majuscule = 1;
    }
    if (code == code_shift) {
        etat.mode_majuscule = 0;
    }
    if (etat.mode_lecture == 1 && Est_deplacement(code)) {
        etat.lecture_demandee = 1;
        return;
    }
    if ((code == code_shift && etat.dire_shift == 0) || code == rien_a_dire) {
        return;
    }
    etat.son_courant = &banque.Choisir_son(code);
    pilote.Jouer_son(*etat.son_courant);
}

// The giant glyph shows the character as typed; a function key clears it; the other
// key-downs leave the last character typed. It is repainted before the clip starts.
void Editeur::Afficher_gros_caractere(std::uint8_t code) {
    if (etat.touche_etendue == 0) {
        const std::string legende = code >= 32 ? std::string(1, static_cast<char>(code)) : " ";
        plateforme_.etiquettes.Definir_legende(Etiquette::gros_caractere, Vers_utf8(legende));
    } else if (code <= 31) {
        plateforme_.etiquettes.Definir_legende(Etiquette::gros_caractere, " ");
    }
    plateforme_.etiquettes.Rafraichir(Etiquette::gros_caractere);
}

void Editeur::Jouer_clip(std::string_view fichier) {
    pilote.Jouer_son(banque.Clip(fichier));
}

} // namespace okavire
