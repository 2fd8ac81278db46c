#include "core/parole/codes_parole.h"

namespace okavire {
namespace {

constexpr int aucun = -1;

// Each table below answers for a byte (or a virtual key below 256) in one lookup.
using Table = std::array<int, 256>;

constexpr Table Table_vide() {
    Table table{};
    table.fill(aucun);
    return table;
}

constexpr Table codes_des_touches = [] {
    Table table = Table_vide();
    for (const Fiche_clip& fiche : fiches_clips) {
        if (fiche.origine == Origine::touche) {
            table[fiche.source] = *fiche.code;
        }
    }
    return table;
}();

constexpr Table codes_des_caracteres = [] {
    Table table = Table_vide();
    for (const Fiche_clip& fiche : fiches_clips) {
        if (fiche.origine == Origine::caractere) {
            table[fiche.source] = *fiche.code;
        }
    }
    return table;
}();

constexpr Table clips_des_codes = [] {
    Table table = Table_vide();
    for (const Fiche_clip& fiche : fiches_clips) {
        if (fiche.code) {
            table[*fiche.code] = static_cast<int>(fiche.clip);
        }
    }
    return table;
}();

static_assert(nombre_clips == 109);
static_assert(premier_code_accent == code_parole::e_aigu);
static_assert(dernier_code_accent == code_parole::u_accent);
static_assert(Fiche(Clip::effacement_du_texte).fichier == "EFFACEMENT_DU_TEXTE.PHO");

} // namespace

std::optional<std::uint8_t> Code_de_touche(std::uint16_t virtuelle) {
    if (virtuelle >= codes_des_touches.size() || codes_des_touches[virtuelle] == aucun) {
        return std::nullopt;
    }
    return static_cast<std::uint8_t>(codes_des_touches[virtuelle]);
}

bool Caractere_parle(std::uint8_t octet) {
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
