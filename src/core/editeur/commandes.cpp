#include "core/editeur/commandes.h"

#include <utility>

#include "core/codage/codage_fichier.h"
#include "core/codage/cp1252.h"

namespace okavire {
namespace {

const std::string disquette = "A:/";
const std::string fichier_mantisse = "FICHIER.FIC";

} // namespace

void Commandes::Executer_commande(std::uint8_t code) {
    using namespace code_parole;
    switch (code) {
    case f1:
        Charger_texte("AIDE.TXT");
        break;
    case f2:
        Sauver_deux_generations();
        break;
    case f3:
        Charger_texte(mantisse + ".TXT");
        break;
    case f4:
        Charger_texte(mantisse + ".PAS");
        break;
    case f5:
        Sauver_sur_disquette();
        break;
    case f6:
        Ajouter_copie_disquette(disquette + mantisse + ".TXT");
        break;
    case f7:
        annonceur_.Choisir_mode(Mode_lecture::standard);
        break;
    case f8:
        annonceur_.Choisir_mode(Mode_lecture::lecture);
        break;
    case f9:
        Ajouter_au_texte(Depuis_cp1252(fichiers_.Lire_texte(fichier_mantisse).value_or("")));
        break;
    case f10:
        Changer_mantisse();
        break;
    case f11:
        Imprimer_texte();
        // Its code is then announced as a character's: it clears the giant glyph alike.
        annonceur_.Recevoir_caractere();
        break;
    case son:
        mixer_.Passer_au_pas_suivant();
        break;
    case alt:
        annonceur_.Basculer_dire_shift();
        break;
    default:
        break;
    }
}

// Text files are read whole: a text cut short here would be saved cut by the next F2. The
// text takes the file's encoding and kind of line break, in which F2 and F5 write it back;
// after a failed read it is an empty text of the editor's own, in code page 1252 with CR LF.
void Commandes::Charger_texte(const std::string& nom) {
    Texte_fichier lu = Decoder_fichier(fichiers_.Lire_texte(nom).value_or(std::string()));
    zone_texte_.Remplacer_texte(std::move(lu.texte), lu.fin_de_ligne);
    codage_texte = lu.codage;
    vue_texte_.Rafraichir();
}

// The floppy's copy is read in its own encoding. Appended to an empty text it is in effect
// loaded, and the text takes its encoding and kind of line break; a text already there
// keeps its own.
void Commandes::Ajouter_copie_disquette(const std::string& nom) {
    Texte_fichier lu = Decoder_fichier(fichiers_.Lire_texte(nom).value_or(std::string()));
    if (zone_texte_.Longueur() == 0) {
        codage_texte = lu.codage;
        zone_texte_.Remplacer_texte(U"", lu.fin_de_ligne);
    }
    Ajouter_au_texte(lu.texte);
}

// F6 and F9 put what they read at the end of the text, with nothing between. The stem
// that F9 appends is the editor's own bytes, as the file names use it. A code page 1252
// text that gains a character the page lacks is saved in UTF-8 from then on, so that no
// character is lost.
void Commandes::Ajouter_au_texte(std::u32string_view ajout) {
    if (codage_texte == Codage_fichier::cp1252 && !Tient_en_cp1252(ajout)) {
        codage_texte = Codage_fichier::utf8;
    }
    zone_texte_.Remplacer_texte(zone_texte_.Texte() + std::u32string(ajout));
    vue_texte_.Rafraichir();
}

// The text as its file holds it: in the encoding it was read in, every line break of the
// text's kind.
std::string Commandes::Texte_a_ecrire() const {
    return Encoder_fichier(zone_texte_.Texte(), codage_texte, zone_texte_.Fin_de_ligne_du_texte());
}

// The text saved last moves to the ".PAS" file byte for byte, whatever its encoding; the
// text area's text becomes the ".TXT", in its own encoding.
// When the last save cannot be read, the ".PAS" keeps the generation it holds: only a
// missing one is created, empty, as on the very first save. When the last save cannot be
// copied to ".PAS" (a full disk, a size limit), ".TXT" keeps it: replacing it would lose
// the only copy; the text stays in the text area.
void Commandes::Sauver_deux_generations() {
    const std::string pas = mantisse + ".PAS";
    const auto precedent = fichiers_.Lire_texte(mantisse + ".TXT");
    if (precedent) {
        if (!fichiers_.Ecrire_fichier(pas, *precedent)) {
            return;
        }
    } else if (!fichiers_.Fichier_existe(pas)) {
        fichiers_.Ecrire_fichier(pas, "");
    }
    fichiers_.Ecrire_fichier(mantisse + ".TXT", Texte_a_ecrire());
}

// F5 writes the same text to both files of the floppy.
void Commandes::Sauver_sur_disquette() {
    const std::string texte = Texte_a_ecrire();
    fichiers_.Ecrire_fichier(disquette + mantisse + ".TXT", texte);
    fichiers_.Ecrire_fichier(disquette + mantisse + ".PAS", texte);
}

// The whole text becomes the stem of the file names, in the editor's own bytes (a character
// that code page 1252 lacks as '?'); its two files are created if missing.
void Commandes::Changer_mantisse() {
    const std::string texte = Vers_cp1252(zone_texte_.Texte());
    fichiers_.Ecrire_fichier(fichier_mantisse, texte);
    for (const char* extension : {".TXT", ".PAS"}) {
        if (!fichiers_.Fichier_existe(texte + extension)) {
            fichiers_.Ecrire_fichier(texte + extension, "");
        }
    }
    mantisse = texte;
}

// The stem read at start-up: the whole content of its file, line breaks included.
void Commandes::Charger_mantisse() {
    mantisse = fichiers_.Lire_fichier(fichier_mantisse);
}

} // namespace okavire
