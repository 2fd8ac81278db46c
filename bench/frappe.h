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

// A text of about `taille` bytes: paragraphs of a few displayed lines, each ended by a line
// break.
std::string Texte_de_paragraphes(std::size_t taille);

// Types `nombre` keys on the text at the given place; the text's length stays about the same,
// since each run of typed keys is removed, untimed, before the next.
Cout_frappes Mesurer_frappes(Editeur& editeur, simulation::Plateforme_simulee& plateforme,
                             const std::string& texte, Endroit endroit, int nombre);

} // namespace okavire::banc
