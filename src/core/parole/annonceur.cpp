#include "core/parole/annonceur.h"

#include "core/codage/cp1252.h"

namespace okavire {

Annonceur::Annonceur(const Zone_texte& zone_texte, const Banque_sons& banque, Pilote_son& pilote,
                     Etiquettes& etiquettes)
    : zone_texte_(zone_texte), banque_(banque), pilote_(pilote), etiquettes_(etiquettes) {}

void Annonceur::Dire(std::uint8_t code) {
    file_parole.push_back(static_cast<char>(code));
    Annoncer_suivant();
}

void Annonceur::Jouer_clip(Clip clip) {
    pilote_.Jouer_son(banque_.Son(clip));
}

// An empty queue gives 255, which Annoncer_suivant plays no clip for.
std::uint8_t Annonceur::Extraire_code() {
    if (file_parole.empty()) {
        return code_parole::rien_a_dire;
    }
    const auto code = static_cast<std::uint8_t>(file_parole.front());
    file_parole.erase(0, 1);
    return code;
}

// The code taken out of the queue is shown, folded to its clip's code and spoken, under the
// rules of the capitals lock, Shift and the reading mode.
void Annonceur::Annoncer_suivant() {
    std::uint8_t code = Extraire_code();
    Afficher_gros_caractere(code);
    if (!touche_etendue) {
        code = Code_accent(code);
    }
    touche_etendue = false;
    code = Code_de_capitale(code);
    if (mode_majuscule && code == code_parole::majuscules) {
        return;
    }
    if (code == code_parole::majuscules) {
        mode_majuscule = true;
    }
    if (code == code_parole::shift) {
        mode_majuscule = false;
    }
    if (mode == Mode_lecture::lecture && Est_code_deplacement(code)) {
        lecture_demandee = true;
        return;
    }
    if ((code == code_parole::shift && !dire_shift) || code == code_parole::rien_a_dire) {
        return;
    }
    pilote_.Jouer_son(banque_.Choisir_son(code));
}

// The giant glyph shows the character as typed; a function key clears it; the other
// key-downs leave the last character typed. It is repainted before the clip starts.
void Annonceur::Afficher_gros_caractere(std::uint8_t code) {
    if (!touche_etendue) {
        const std::string legende = code >= ' ' ? std::string(1, static_cast<char>(code)) : " ";
        etiquettes_.Definir_legende(Etiquette::gros_caractere, Vers_utf8(legende));
    } else if (Est_code_fonction(code)) {
        etiquettes_.Definir_legende(Etiquette::gros_caractere, " ");
    }
    etiquettes_.Rafraichir(Etiquette::gros_caractere);
}

// With minuscule_dite true, the first capital read is announced but a first small letter is not.
// The window is kept by address, so it must outlive its use here.
void Annonceur::Reprendre_au_depart(Fenetre& fenetre) {
    file_parole.clear();
    mode_majuscule = false;
    minuscule_dite = true;
    mode = Mode_lecture::standard;
    lecture_demandee = false;
    fenetre_editeur = &fenetre;
}

} // namespace okavire
