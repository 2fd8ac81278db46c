#pragma once

#include <cstddef>

#include "core/editeur/editeur.h"
#include "simulation/plateforme_simulee.h"

namespace okavire::banc {

// The cost of typed keys on a text of many word-wrapped paragraphs, in microseconds per key
// (key-down, character and key-up).
struct Cout_frappes {
    double mediane = 0;
    double centile_90 = 0;
};

// Where the caret is placed before each key.
enum class Endroit { fin, milieu };

// The shapes of text a key is timed on.
enum class Forme {
    lignes,      // lines of 55 bytes, each ended by a line break
    paragraphe,  // one paragraph of words, no line break
    mot,         // one word, no blank
    blancs,      // blanks only
    sauts,       // line breaks only
    lignes_lf,   // lines of 55 bytes, each ended by LF alone, as Linux programs write them
    typographie, // lines of French typography in UTF-8: narrow no-break spaces, ’, an emoji
};

// A file of about `taille` bytes of that shape: code page 1252, but for the UTF-8 shape.
std::string Texte_de_forme(Forme forme, std::size_t taille);

// Types `nombre` keys on the file's text, decoded as F3 reads it, at the given place; the
// text's length stays about the same, since each run of typed keys is removed, untimed,
// before the next.
Cout_frappes Mesurer_frappes(Editeur& editeur, simulation::Plateforme_simulee& plateforme,
                             const std::string& fichier, Endroit endroit, int nombre);

} // namespace okavire::banc
