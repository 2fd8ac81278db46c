/*
 * Answers the questions about keys, characters and codes from three 256-entry tables, built at
 * compile time from the one list of clips. One goes from virtual key to code, one from typed byte
 * to code, and one from code to clip. A new row in the list therefore reaches every lookup here
 * without further edits.
 */
#include "core/parole/codes_parole.h"

namespace okavire {
namespace {

constexpr int aucun = -1;

// Each table below answers for a byte (or a virtual key below 256) in one lookup.
using Table = std::array<int, 256>;

// The table that gives, at the key each kept row names, the value it gives.
constexpr Table Construire(auto garder, auto cle, auto valeur) {
    Table table{};
    // Codes and clip numbers are never negative, so -1 marks an entry that no row filled.
    table.fill(aucun);
    for (const Fiche_clip& fiche : fiches_clips) {
        if (garder(fiche)) {
            // Two kept rows with the same key would not be reported: the later one wins.
            table[cle(fiche)] = valeur(fiche);
        }
    }
    return table;
}

constexpr auto source = [](const Fiche_clip& fiche) { return fiche.source; };
// Dereferences the optional, so the filter used with it must keep only rows that have a code.
constexpr auto code = [](const Fiche_clip& fiche) { return static_cast<int>(*fiche.code); };
constexpr auto vient_de = [](Origine origine) {
    return [origine](const Fiche_clip& fiche) { return fiche.origine == origine; };
};

// The correction row matches neither origin, so a typed ~ (126) is not spoken although code 126
// has a clip.
constexpr Table codes_des_touches = Construire(vient_de(Origine::touche), source, code);
constexpr Table codes_des_caracteres = Construire(vient_de(Origine::caractere), source, code);
constexpr Table clips_des_codes =
    Construire([](const Fiche_clip& fiche) { return fiche.code.has_value(); }, code,
               [](const Fiche_clip& fiche) { return static_cast<int>(fiche.clip); });

static_assert(nombre_clips == 109);
static_assert(codes_accents.premier == code_parole::e_aigu);
static_assert(codes_accents.dernier == code_parole::u_accent);
static_assert(Fiche(Clip::effacement_du_texte).fichier == "EFFACEMENT_DU_TEXTE.PHO");

} // namespace

std::optional<std::uint8_t> Code_de_touche(std::uint16_t virtuelle) {
    // The size test comes first, as a 16-bit key can exceed the table.
    if (virtuelle >= codes_des_touches.size() || codes_des_touches[virtuelle] == aucun) {
        return std::nullopt;
    }
    return static_cast<std::uint8_t>(codes_des_touches[virtuelle]);
}

bool Caractere_parle(std::uint8_t octet) {
    // Only capitals have rows, so 'a' is looked up as 'A'; é (233) is unchanged and has its own.
    return codes_des_caracteres[Code_de_capitale(octet)] != aucun;
}

std::uint8_t Code_accent(std::uint8_t octet) {
    const int code = codes_des_caracteres[octet];
    return code == aucun ? octet : static_cast<std::uint8_t>(code);
}

std::optional<Clip> Clip_du_code(std::uint8_t code) {
    const int clip = clips_des_codes[code];
    return clip == aucun ? std::nullopt : std::optional<Clip>(static_cast<Clip>(clip));
}

} // namespace okavire
