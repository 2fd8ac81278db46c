#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/codage/codage_fichier.h"
#include "core/plateforme/touches_virtuelles.h"
#include "core/plateforme/vue_texte.h"
#include "core/zone_texte/decoupage.h"
#include "core/zone_texte/largeurs_caracteres.h"
#include "core/zone_texte/table_lignes.h"
#include "core/zone_texte/texte_a_trou.h"

namespace okavire {

// The editor's text area, in pixels: the window places its view at this size, and the
// model wraps and pages its lines to it.
inline constexpr int largeur_zone_texte = 281;
inline constexpr int hauteur_zone_texte = 153;

// Modifier keys held with a key-down.
struct Modificateurs {
    bool shift = false;
    bool ctrl = false;
};

// The multi-line text area: a text of any Unicode characters, in which a line break is
// CR LF or LF alone (a lone CR is an ordinary character), a caret and a selection, the
// editing that the keys it receives ask for, and the lines word-wrapped at its width.
// Positions count characters: one for each, whatever its code point. The text has a kind
// of line break, which Enter inserts.
class Zone_texte {
  public:
    // The area's size in pixels; the view's measure wraps and pages the lines.
    Zone_texte(const Mesure_texte& mesure, int largeur, int hauteur);

    // The whole text in one piece: valid until the next edit. It gathers the characters
    // that typing left apart, so a view that shows a few lines asks for theirs below.
    const std::u32string& Texte() const { return texte_.Contigu(); }
    char32_t Caractere(std::size_t position) const { return texte_[position]; }
    // Replaces the whole text; the caret goes to the start, the selection is cleared. The
    // text keeps its kind of line break unless it is given one.
    void Remplacer_texte(std::u32string texte);
    void Remplacer_texte(std::u32string texte, Fin_de_ligne fin_de_ligne);
    std::size_t Longueur() const { return texte_.Longueur(); }
    // Whether a line break (CR LF, or LF alone) starts at the position.
    bool Saut_de_ligne_a(std::size_t position) const { return texte_.Longueur_saut(position) > 0; }
    // The kind of line break that Enter inserts and a save writes.
    Fin_de_ligne Fin_de_ligne_du_texte() const { return fin_de_ligne_; }

    // The caret: the number of characters before it.
    std::size_t Position_curseur() const;
    // Places the caret and clears the selection (the position is clamped to the text).
    void Placer_curseur(std::size_t position);
    // Selects from the anchor to the caret (either order).
    void Selectionner(std::size_t ancre, std::size_t curseur);
    std::size_t Debut_selection() const;
    std::size_t Fin_selection() const;

    // A typed character, a code page 1252 byte: inserted at the caret in place of the
    // selection; 13 inserts a line break of the text's kind; 8 deletes the selection or the
    // character before the caret (a line break as one unit); 27 and 0 insert nothing.
    void Recevoir_caractere(std::uint8_t caractere);
    // A key-down that the text area acts on: the movement keys (Shift extends the
    // selection, Ctrl moves by words, Ctrl with Home or End to the text's ends) and Delete.
    // Every other key is ignored.
    void Recevoir_touche(std::uint16_t touche_virtuelle, Modificateurs modificateurs);
    // A click at a point of the view (pixels from its top-left corner): places the caret.
    void Cliquer(int x, int y);

    // The displayed lines, word-wrapped at the area's width. A last empty line (an empty
    // text, or a text ending with a line break) is not counted. A copy of every line: a
    // view that paints a few of them asks for those alone below.
    std::vector<Ligne_affichee> Lignes_affichees() const;
    // Every line the caret can sit on, one at a time: the displayed lines, and the empty
    // line after a final line break (or of an empty text), which the view shows. Counting
    // them all cuts every line an edit left to be cut; a view that shows a few lines asks
    // for as many as it shows.
    std::size_t Nombre_lignes() const;
    // The number of lines, or `plafond` if there are more.
    std::size_t Nombre_lignes_jusqu_a(std::size_t plafond) const;
    Ligne_affichee Ligne(std::size_t rang) const;
    // The line on which the caret shows at the position: a position where a line wraps
    // belongs to the next line.
    std::size_t Ligne_de(std::size_t position) const;
    // The first displayed line in view; the view scrolls so that the caret stays visible.
    std::size_t Premiere_ligne_visible() const { return premiere_visible_; }

    // A length limit in characters, none by default: an insertion that would pass it is refused
    // and the text is unchanged.
    void Definir_limite(std::optional<std::size_t> limite) { limite_ = limite; }

  private:
    // Editing.
    void Inserer(std::u32string_view caracteres);
    void Remplacer_caracteres(std::size_t debut, std::size_t retires,
                              std::u32string_view caracteres);
    void Effacer(std::size_t debut, std::size_t fin);
    void Effacer_arriere();
    void Effacer_avant();
    void Apres_modification(std::size_t curseur);

    // Caret positions: a line break is one unit, the caret never sits inside it.
    std::size_t Normaliser(std::size_t position) const;
    std::size_t Precedent(std::size_t position) const;
    std::size_t Suivant(std::size_t position) const;
    bool Est_separateur(std::size_t position) const;
    std::size_t Mot_precedent(std::size_t position) const;
    std::size_t Mot_suivant(std::size_t position) const;

    // Movements.
    std::optional<std::size_t> Cible(std::uint16_t touche_virtuelle, Modificateurs modificateurs);
    std::size_t Cible_horizontale(bool vers_la_droite, Modificateurs modificateurs) const;
    std::size_t Cible_verticale(long decalage);
    void Deplacer(std::size_t position, bool etendre);

    // Lines and pixels.
    void Recouper();
    void Recouper_autour(std::size_t debut, std::size_t retires, std::size_t inseres);
    void Couper_jusqu_au_rang(std::size_t rang) const;
    void Couper_jusqu_a_position(std::size_t position) const;
    void Couper_une_ligne() const;
    std::vector<Blancs_connus> Blancs_avant_modification(std::size_t premiere, std::size_t touchee,
                                                         std::size_t debut, std::size_t retires,
                                                         std::size_t inseres) const;
    int Largeur(std::size_t debut, std::size_t fin) const;
    std::size_t Derniere_position(std::size_t ligne) const;
    std::size_t Position_a_x(std::size_t ligne, int x) const;
    std::size_t Lignes_par_page() const;
    void Suivre_curseur();

    const Mesure_texte& mesure_;
    int largeur_;
    int hauteur_;
    Texte_a_trou texte_;
    std::size_t ancre_ = 0;
    std::size_t curseur_ = 0;
    std::size_t premiere_visible_ = 0;
    std::optional<std::size_t> limite_;
    Fin_de_ligne fin_de_ligne_ = Fin_de_ligne::cr_lf;
    // An edit re-wraps from this many lines before the one that holds it: a line's wrap
    // reads up to two lines past its start.
    static constexpr std::size_t lignes_relues = 3;
    // An edit re-wraps at most this many lines past its characters that start elsewhere than the
    // old lines did, and leaves the rest to be cut when shown or counted: a key in a word
    // longer than a line moves every line after it to the word's end.
    static constexpr std::size_t lignes_sans_recalage = 4;
    // Every line the caret can sit on: the displayed lines, and the empty line after a
    // final line break (or of an empty text), which the view shows but does not count.
    // An edit re-wraps the lines it changes only; the lines it leaves to be cut are cut by
    // the first reading that reaches them, which is why a reading may change the table.
    mutable Table_des_lignes lignes_;
    Largeurs_caracteres largeurs_;
    // The caret's pixel position that consecutive Up, Down and page moves aim at.
    std::optional<int> x_voulu_;
};

} // namespace okavire
