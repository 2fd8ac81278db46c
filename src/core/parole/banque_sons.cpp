#include "core/parole/banque_sons.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

namespace okavire {
namespace {

std::vector<std::string> Construire_liste() {
    std::vector<std::string> liste{"RIEN.PHO"};
    for (char chiffre = '0'; chiffre <= '9'; ++chiffre) {
        liste.push_back(std::string(1, chiffre) + ".PHO");
    }
    for (char lettre = 'A'; lettre <= 'Z'; ++lettre) {
        liste.push_back(std::string(1, lettre) + ".PHO");
    }
    for (const char* nom : {"EGAL",       "DEUX_POINTS",
                            "ESPACE",     "SUPERIEUR",
                            "INFERIEUR",  "LIGNE",
                            "POINT",      "VIRGULE",
                            "GUILLEMETS", "PLUS",
                            "MOINS",      "FOIS",
                            "DIVISE",     "INTERROGATION",
                            "APOSTROPHE", "(",
                            ")",          "!",
                            "@",          "$",
                            ";",          "CRO_OUVERT",
                            "CRO_FERME",  "ALT_123",
                            "ALT_125",    "CORRECTION",
                            "SUPPRESSION"}) {
        liste.push_back(std::string(nom) + ".PHO");
    }
    for (int numero = 1; numero <= 12; ++numero) {
        liste.push_back(std::string("F").append(std::to_string(numero)).append(".PHO"));
    }
    for (const char* nom : {"ECHAP",
                            "ABANDON",
                            "PAGE_HAU",
                            "PAGE_BAS",
                            "DEBUT",
                            "FIN",
                            "FL_GAUCH",
                            "FL_DROIT",
                            "FL_HAUT",
                            "FL_BAS",
                            "ALT",
                            "CONTROLE",
                            "SHIFT",
                            "E_AIGU",
                            "E_GRAVE",
                            "E_TREMA",
                            "E_CHAPEAU",
                            "C_CEDILLE",
                            "A_ACCENT",
                            "A_CHAPEAU",
                            "U_ACCENT",
                            "U_CHAPEAU",
                            "O_CHAPEAU",
                            "I_CHAPEAU",
                            "I_TREMA",
                            "MAJUSCULES",
                            "MINUSCULES",
                            "POSITION_DANS_LIGNE",
                            "NB_DE_CARACTERES",
                            "NUMERO_DE_LIGNE",
                            "FIN_DU_TEXTE",
                            "SON",
                            "EFFACEMENT_DU_TEXTE"}) {
        liste.push_back(std::string(nom) + ".PHO");
    }
    return liste;
}

// The clip file of each speech code that has one; the others are spoken with silence.
std::array<std::string, 256> Construire_table() {
    std::array<std::string, 256> table;
    for (int numero = 1; numero <= 12; ++numero) {
        table[numero] = std::string("F").append(std::to_string(numero)).append(".PHO");
    }
    for (int chiffre = 0; chiffre <= 9; ++chiffre) {
        table['0' + chiffre] = std::to_string(chiffre) + ".PHO";
    }
    for (char lettre = 'A'; lettre <= 'Z'; ++lettre) {
        table[static_cast<unsigned char>(lettre)] = std::string(1, lettre) + ".PHO";
    }
    const std::pair<int, const char*> autres[] = {
        {13, "LIGNE"},       {27, "ECHAP"},       {32, "ESPACE"},
        {33, "!"},           {34, "GUILLEMETS"},  {36, "$"},
        {39, "APOSTROPHE"},  {40, "("},           {41, ")"},
        {42, "FOIS"},        {43, "PLUS"},        {44, "VIRGULE"},
        {45, "MOINS"},       {46, "POINT"},       {47, "DIVISE"},
        {58, "DEUX_POINTS"}, {59, ";"},           {60, "INFERIEUR"},
        {61, "EGAL"},        {62, "SUPERIEUR"},   {63, "INTERROGATION"},
        {64, "@"},           {91, "CRO_OUVERT"},  {93, "CRO_FERME"},
        {123, "ALT_123"},    {125, "ALT_125"},    {126, "CORRECTION"},
        {130, "E_AIGU"},     {131, "A_CHAPEAU"},  {133, "A_ACCENT"},
        {135, "C_CEDILLE"},  {136, "E_CHAPEAU"},  {137, "E_TREMA"},
        {138, "E_GRAVE"},    {139, "I_TREMA"},    {140, "I_CHAPEAU"},
        {147, "O_CHAPEAU"},  {150, "U_CHAPEAU"},  {151, "U_ACCENT"},
        {216, "SHIFT"},      {217, "CONTROLE"},   {218, "ALT"},
        {220, "MAJUSCULES"}, {222, "SON"},        {233, "PAGE_HAU"},
        {234, "PAGE_BAS"},   {235, "FIN"},        {236, "DEBUT"},
        {237, "FL_GAUCH"},   {238, "FL_HAUT"},    {239, "FL_DROIT"},
        {240, "FL_BAS"},     {246, "SUPPRESSION"}};
    for (const auto& [code, nom] : autres) {
        table[code] = std::string(nom) + ".PHO";
    }
    return table;
}

const std::array<std::string, 256>& Table_codes() {
    static const std::array<std::string, 256> table = Construire_table();
    return table;
}

constexpr std::size_t sans_clip = SIZE_MAX;

std::size_t Index_du_fichier(std::string_view fichier) {
    const auto& liste = Banque_sons::Liste_chargement();
    const auto trouve = std::find(liste.begin(), liste.end(), fichier);
    return trouve == liste.end() ? sans_clip : static_cast<std::size_t>(trouve - liste.begin());
}

// Where each code's clip stands in the bank, found once so that a key costs one lookup.
const std::array<std::size_t, 256>& Index_codes() {
    static const std::array<std::size_t, 256> index = [] {
        std::array<std::size_t, 256> construit{};
        for (std::size_t code = 0; code < construit.size(); ++code) {
            construit[code] = Index_du_fichier(Table_codes()[code]);
        }
        return construit;
    }();
    return index;
}

} // namespace

const std::string Banque_sons::son_silencieux = "\x80";

const std::vector<std::string>& Banque_sons::Liste_chargement() {
    static const std::vector<std::string> liste = Construire_liste();
    return liste;
}

std::string_view Banque_sons::Fichier_du_code(std::uint8_t code) {
    return Table_codes()[code];
}

void Banque_sons::Charger(const std::function<std::string(const std::string&)>& lire_fichier) {
    const auto& liste = Liste_chargement();
    for (std::size_t i = 0; i < liste.size(); ++i) {
        clips_[i] = lire_fichier(liste[i]);
    }
}

const std::string& Banque_sons::Clip(std::string_view fichier) const {
    const std::size_t index = Index_du_fichier(fichier);
    if (index == sans_clip) {
        throw std::logic_error("clip inconnu: " + std::string(fichier));
    }
    return clips_[index];
}

const std::string& Banque_sons::Choisir_son(std::uint8_t code) const {
    const std::size_t index = Index_codes()[code];
    return index == sans_clip ? son_silencieux : clips_[index];
}

} // namespace okavire
