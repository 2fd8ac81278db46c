#include "core/codage/cp1252.h"
#include "core/codage/sauts_de_ligne.h"
#include "core/codage/utf8.h"
#include "core/parole/annonceur.h"

namespace okavire {
namespace {

// Reading counts the accented letters' codes, and every code between them, as lower case.
bool Compte_comme_minuscule(std::uint8_t code) {
    return (code >= 'a' && code <= 'z') || Est_code_accent(code);
}

bool Est_majuscule(std::uint8_t code) {
    return code >= 'A' && code <= 'Z';
}

// The character at the position, a line break as its CR, the text's end as 0.
char32_t Caractere_lu(const Zone_texte& zone, std::size_t position) {
    if (zone.Saut_de_ligne_a(position)) {
        return retour_chariot;
    }
    return position < zone.Longueur() ? zone.Caractere(position) : U'\0';
}

} // namespace

void Annonceur::Armer_controle_fin(std::size_t longueur) {
    longueur_avant = static_cast<std::int32_t>(longueur);
    controle_fin = true;
}

// A typed character that left the text's length unchanged met the end of what the text
// area accepts (a full text, or a replaced selection of one character).
void Annonceur::Controler_fin_du_texte() {
    if (!controle_fin) {
        return;
    }
    // Disarmed first: the clip may show a box, during which the timer ticks again.
    controle_fin = false;
    const bool fin_atteinte = static_cast<std::int32_t>(zone_texte_.Longueur()) == longueur_avant;
    if (fin_atteinte) {
        Jouer_clip(Clip::fin_du_texte);
    }
}

// Every character read is spoken as the code of its code page 1252 byte, an accented
// letter by its own code and a small letter as its capital; a 255 byte says nothing. A
// line break is read as its CR, of whatever kind it is. A character that the page lacks
// has no byte: it is spoken as the end of the text is, by the silent clip, and shown as
// itself.
void Annonceur::Lire_sous_curseur() {
    lecture_demandee = false;
    // The caret's place is the selection's start, whichever way the selection was made.
    const std::size_t position = zone_texte_.Debut_selection();
    const char32_t caractere = Caractere_lu(zone_texte_, position);
    const std::uint8_t code = Code_accent(Octet_cp1252(caractere).value_or(0));
    if (code == code_parole::rien_a_dire) {
        return;
    }
    pilote_.Jouer_son(banque_.Choisir_son(Code_de_capitale(code)));
    if (caractere >= U' ') {
        etiquettes_.Definir_legende(Etiquette::gros_caractere,
                                    Encoder_utf8(std::u32string_view(&caractere, 1)));
    }
    Annoncer_casse(code);
    Vider_touches_en_attente();
}

// In reading mode the user hears when the case changes from one letter read to the next.
void Annonceur::Annoncer_casse(std::uint8_t code) {
    if (Compte_comme_minuscule(code) && !minuscule_dite) {
        minuscule_dite = true;
        Jouer_clip(Clip::minuscules);
    }
    if (Est_majuscule(code) && minuscule_dite) {
        minuscule_dite = false;
        Jouer_clip(Clip::majuscules);
    }
}

// Keys typed while the reading was being spoken are dropped, so that a held arrow key does
// not run on past what the user has heard. The window drops every waiting key at its first
// removal; the loop asks again until none is left.
void Annonceur::Vider_touches_en_attente() {
    bool touches_en_attente = true;
    while (touches_en_attente) {
        touches_en_attente =
            fenetre_editeur != nullptr && fenetre_editeur->Retirer_message_touche();
    }
}

} // namespace okavire
