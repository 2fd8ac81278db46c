#include "core/editeur/editeur.h"

#include <utility>

#include "core/codage/codage_fichier.h"

namespace okavire {
namespace {

const std::string disquette = "A:/";
const std::string fichier_mantisse = "FICHIER.FIC";

} // namespace

// The work of the function keys, the volume key and Alt, done before their code is
// spoken. Every key-down code that reaches here is one of them.
bool Editeur::Executer_commande(std::uint8_t code) {
    const std::string& mantisse = etat.mantisse;
    switch (code) {
    case 112:
        Charger_texte("AIDE.TXT");
        break;
    case 113:
        Sauver_deux_generations();
        break;
    case 114:
        Charger_texte(mantisse + ".TXT");
        break;
    case 115:
        Charger_texte(mantisse + ".PAS");
        break;
    case 116: {
        const std::string texte = Texte_a_ecrire();
        fichiers.Ecrire_fichier(disquette + mantisse + ".TXT", texte);
        fichiers.Ecrire_fichier(disquette + mantisse + ".PAS", texte);
        break;
    }
    case 117:
        Ajouter_copie_disquette(disquette + mantisse + ".TXT");
        break;
    case 118:
        etat.mode_lecture = 0;
        break;
    case 119:
        etat.mode_lecture = 1;
        break;
    case 120:
        Ajouter_au_texte(fichiers.Lire_texte(fichier_mantisse).value_or(std::string()));
        break;
    case 121:
        Changer_mantisse();
        break;
    case 122:
        Imprimer_texte();
        etat.touche_etendue = 0;
        break;
    case 123:
        break;
    case 222:
        Pas_de_volume_suivant();
        break;
    case 218:
        etat.dire_shift = etat.dire_shift == 1 ? 0 : 1;
        break;
    default:
        return code > 200;
    }
    return true;
}

// Text files are read whole: a text cut short here would be saved cut by the next F2. The
// text takes the file's encoding, in which F2 and F5 write it back; after a failed read it
// is an empty text of the editor's own, in code page 1252.
void Editeur::Charger_texte(const std::string& nom) {
    Texte_fichier lu = Decoder_fichier(fichiers.Lire_texte(nom).value_or(std::string()));
    Memo2.Remplacer_texte(std::move(lu.texte));
    etat.codage_texte = lu.codage;
    plateforme_.vue_texte.Rafraichir();
}

// The floppy's copy is read in its own encoding. Appended to an empty text it is in effect
// loaded, and the text takes its encoding; a text already there keeps its own.
void Editeur::Ajouter_copie_disquette(const std::string& nom) {
    Texte_fichier lu = Decoder_fichier(fichiers.Lire_texte(nom).value_or(std::string()));
    if (Memo2.Longueur() == 0) {
        etat.codage_texte = lu.codage;
    }
    Ajouter_au_texte(lu.texte);
}

// F6 and F9 put what they read at the end of the text, with nothing between. The stem
// that F9 appends is the editor's own bytes, as the file names use it.
void Editeur::Ajouter_au_texte(const std::string& ajout) {
    Memo2.Remplacer_texte(Memo2.Texte() + ajout);
    plateforme_.vue_texte.Rafraichir();
}

// The text as its file holds it: in the encoding it was read in.
std::string Editeur::Texte_a_ecrire() const {
    return Encoder_fichier(Memo2.Texte(), etat.codage_texte);
}

// The text saved last moves to the ".PAS" file byte for byte, whatever its encoding; the
// text area's text becomes the ".TXT", in its own encoding.
// When the last save cannot be read, the ".PAS" keeps the generation it holds: only a
// missing one is created, empty, as on the very first save. When the last save cannot be
// copied to ".PAS" (a full disk, a size limit), ".TXT" keeps it: replacing it would lose
// the only copy; the text stays in the text area.
void Editeur::Sauver_deux_generations() {
    const std::string pas = etat.mantisse + ".PAS";
    const auto precedent = fichiers.Lire_texte(etat.mantisse + ".TXT");
    if (precedent) {
        if (!fichiers.Ecrire_fichier(pas, *precedent)) {
            return;
        }
    } else if (!fichiers.Fichier_existe(pas)) {
        fichiers.Ecrire_fichier(pas, "");
    }
    fichiers.Ecrire_fichier(etat.mantisse + ".TXT", Texte_a_ecrire());
}

// The whole text becomes the stem of the file names; its two files are created if missing.
void Editeur::Changer_mantisse() {
    const std::string texte = Memo2.Texte();
    fichiers.Ecrire_fichier(fichier_mantisse, texte);
    for (const char* extension : {".TXT", ".PAS"}) {
        if (!fichiers.Fichier_existe(texte + extension)) {
            fichiers.Ecrire_fichier(texte + extension, "");
        }
    }
    etat.mantisse = texte;
}

// Steps 1 (loudest) to 6 (softest), wrapping back to the loudest; heard at the new level.
void Editeur::Pas_de_volume_suivant() {
    if (etat.niveau_son >= 1 && etat.niveau_son <= 6) {
        etat.niveau_son = etat.niveau_son == 6 ? 1 : static_cast<std::uint8_t>(etat.niveau_son + 1);
    }
    mixer.Regler_volume();
}

} // namespace okavire
