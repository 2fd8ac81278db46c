#pragma once

#include <string>
#include <string_view>

namespace okavire {

// How a text file holds its characters. The editor works in code page 1252 bytes; a text
// read from a UTF-8 file is written back in UTF-8, with its byte-order mark if it had one.
enum class Codage_fichier { cp1252, utf8, utf8_avec_marque };

struct Texte_fichier {
    std::string texte; // code page 1252 bytes
    Codage_fichier codage = Codage_fichier::cp1252;
};

// A file's bytes as the editor's text. They are read as UTF-8 when they are well-formed
// UTF-8 beyond plain ASCII (or begin with the byte-order mark) and code page 1252 holds
// every character; otherwise they are taken as they are, code page 1252, so that saving
// them loses nothing. Either way, Encoder_fichier gives the very bytes back.
Texte_fichier Decoder_fichier(std::string octets);
// The bytes that a file in that encoding holds for the text.
std::string Encoder_fichier(std::string_view texte, Codage_fichier codage);

} // namespace okavire
