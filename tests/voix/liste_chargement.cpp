// Prints the clip files the editor loads, one a line, so that the voice's check compares
// the generated files with the editor's own list.
#include "core/parole/banque_sons.h"

#include <iostream>

int main() {
    for (const std::string& fichier : okavire::Banque_sons::Liste_chargement()) {
        std::cout << fichier << '\n';
    }
    return 0;
}
