#include "core/editeur/editeur.h"

namespace okavire {
namespace {

constexpr std::uint8_t code_correction = 126;
constexpr std::uint8_t echap = touche::echap;
constexpr std::uint8_t retour_arriere = touche::retour_arriere;

// Key-downs that reach the dispatcher as 200 plus their code: Shift, Ctrl, Alt, Caps Lock,
// the movement keys and Delete.
bool Est_touche_speciale(std::uint16_t virtuelle) {
    using namespace touche;
    switch (virtuelle) {
    case shift:
    case ctrl:
    case alt:
    case verrou_majuscules:
    case page_haut:
    case page_bas:
    case fin:
    case debut:
    case gauche:
    case haut:
    case droite:
    case bas:
    case suppr:
        return true;
    default:
        return false;
    }
}

bool Est_parlable(std::uint8_t c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
        return true;
    }
    switch (c) {
    case 13:
    case 27:
    case 32:
    case 33:
    case 34:
    case 36:
    case 39:
    case 40:
    case 41:
    case 42:
    case 43:
    case 44:
    case 45:
    case 46:
    case 47:
    case 58:
    case 59:
    case 60:
    case 61:
    case 62:
    case 63:
    case 64:
    case 91:
    case 93:
    case 123:
    case 125:
    case 224:
    case 226:
    case 231:
    case 232:
    case 233:
    case 234:
    case 235:
    case 238:
    case 239:
    case 244:
    case 249:
    case 251:
        return true;
    default:
        return false;
    }
}

} // namespace

void Editeur::Appui_touche_etendue(std::uint16_t& virtuelle) {
    etat.touche_etendue = 1;
    if (virtuelle >= touche::f1 && virtuelle <= touche::f12) {
        Traiter_touche(static_cast<std::uint8_t>(virtuelle));
    } else if (Est_touche_speciale(virtuelle)) {
        Traiter_touche(static_cast<std::uint8_t>(virtuelle + 200));
    } else if (virtuelle == touche::volume) {
        Traiter_touche(touche::volume);
    } else {
        virtuelle = 0;
    }
    if (virtuelle == touche::verrou_majuscules) {
        virtuelle = 0;
    }
    if (virtuelle == touche::shift) {
        etat.mode_majuscule = 0;
    }
}

void Editeur::Appui_touche(std::uint8_t& touche) {
    etat.touche_etendue = 0;
    const std::uint8_t resultat = Traiter_touche(touche);
    touche = resultat == code_correction ? retour_arriere : resultat;
}

void Editeur::Relachement_touche_etendue(std::uint16_t& touche) {
    touche = 0;
}

std::uint8_t Editeur::Traiter_touche(std::uint8_t code) {
    std::uint8_t resultat = 0;
    std::uint8_t parlable = 0;
    etat.longueur_texte = static_cast<std::int32_t>(Memo2.Longueur());
    if (etat.touche_etendue == 0) {
        Classer_touche(code, parlable, resultat);
    }
    if (code == retour_arriere && etat.file_parole.empty()) {
        parlable = 1;
        resultat = code_correction;
    }
    if (Sequence_echap(code)) {
        return resultat;
    }
    if (etat.echap_3 == 1) {
        Quitter();
        return resultat;
    }
    if (etat.touche_etendue == 1 && Executer_commande(code)) {
        parlable = 1;
        resultat = code >= 112 && code <= 123 ? static_cast<std::uint8_t>(code - 111) : code;
    }
    if (parlable == 1) {
        etat.file_parole.push_back(static_cast<char>(resultat));
        Annoncer_suivant();
        if (resultat == 12) {
            Dire_proprietes();
        }
    }
    return resultat;
}

// The Escape count: true when this Escape has been handled entirely (first and second).
bool Editeur::Sequence_echap(std::uint8_t code) {
    if (code != echap) {
        etat.echap_1 = etat.echap_2 = etat.echap_3 = 0;
        return false;
    }
    if (etat.echap_1 == 0) {
        Jouer_clip("ECHAP.PHO");
        etat.echap_1 = 1;
        return true;
    }
    if (etat.echap_2 == 0) {
        Memo2.Remplacer_texte("");
        Jouer_clip("EFFACEMENT_DU_TEXTE.PHO");
        etat.echap_2 = 1;
        return true;
    }
    etat.echap_3 = 1;
    return false;
}

void Editeur::Classer_touche(std::uint8_t caractere, std::uint8_t& parlable, std::uint8_t& code) {
    parlable = 0;
    code = 0;
    if (!Est_parlable(caractere)) {
        return;
    }
    if (caractere != echap) {
        etat.longueur_avant = etat.longueur_texte;
        etat.controle_fin = 1;
    }
    parlable = 1;
    code = caractere;
}

} // namespace okavire
