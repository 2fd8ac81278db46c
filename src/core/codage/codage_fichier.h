#pragma once

#include <string>
#include <string_view>

namespace okavire {

// How a text file holds its characters. A text read from a UTF-8 file is written back in
// UTF-8, with its byte-order mark if it had one; any other file is code page 1252.
enum class Codage_fichier { cp1252, utf8, utf8_avec_marque };

// How a text file ends its lines: CR LF as the editor always wrote them, or LF alone as
// Linux programs write them.
enum class Fin_de_ligne { cr_lf, lf };

struct Texte_fichier {
    std::u32string texte;
    Codage_fichier codage = Codage_fichier::cp1252;
    Fin_de_ligne fin_de_ligne = Fin_de_ligne::cr_lf;
};

// A file's bytes as the editor's text. They are read as UTF-8 when they are well-formed
// UTF-8 beyond plain ASCII (or begin with the byte-order mark), whatever characters they
// hold; otherwise as code page 1252, in which every byte is a character. The text takes
// the kind of its first line break; a text without one keeps CR LF.
Texte_fichier Decoder_fichier(std::string_view octets);
// The bytes that a file in that encoding holds for the text, every line break (CR LF or
// LF alone) written in the given kind. Encoder_fichier gives back the very bytes that
// Decoder_fichier read, unless their line breaks were mixed.
std::string Encoder_fichier(std::u32string_view texte, Codage_fichier codage,
                            Fin_de_ligne fin_de_ligne);

} // namespace okavire
