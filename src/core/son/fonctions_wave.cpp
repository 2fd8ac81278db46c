/*
 * Passes the steps of a clip's playback to the wave device and turns each result code into a yes
 * or no, with a box on refusal. A clip goes through opening, preparing and writing, then stopping,
 * header removal and closing, in that order. The capability queries and the openings use device 0;
 * the handle filled by Ouvrir_sortie ties the later calls together.
 */
#include "core/son/fonctions_wave.h"

#include <string>

namespace okavire {
namespace {

constexpr std::uint32_t peripherique_0 = 0;
constexpr std::uint16_t format_pcm = 1;

// A result of 0x10004 gives 4; one whose low half is zero counts as success.
std::uint16_t Code_erreur(Resultat_wave resultat) {
    return static_cast<std::uint16_t>(resultat & 0xFFFF);
}

} // namespace

Fonctions_wave::Fonctions_wave(Peripherique_wave& peripherique, Boite_message& boite)
    : peripherique_(peripherique), boite_(boite) {}

bool Fonctions_wave::Accepte(Resultat_wave resultat, std::string_view message) {
    const std::uint16_t code = Code_erreur(resultat);
    if (code == 0) {
        return true;
    }
    // The box is modal and the timer ticks while it is open, so the caller may be re-entered
    // before false comes back.
    boite_.Afficher_erreur(std::string(message) + std::to_string(code));
    return false;
}

void Fonctions_wave::Capacites_son() {
    nombre_entrees = static_cast<std::uint16_t>(peripherique_.Nombre_entrees());
    // A failed input query only shows its box; the output side is still examined.
    if (nombre_entrees != 0 && Code_erreur(peripherique_.Capacites_entree(peripherique_0)) != 0) {
        boite_.Afficher_erreur("Erreur sur détermination des capacités d'entrée.");
    }
    nombre_sorties = static_cast<std::uint16_t>(peripherique_.Nombre_sorties());
    if (nombre_sorties == 0) {
        return;
    }
    // The bits are kept only from a query that succeeded.
    std::uint32_t formats = 0;
    // On failure, as with no output at all, formats_sortie keeps its earlier value.
    if (Code_erreur(peripherique_.Capacites_sortie(peripherique_0, formats)) != 0) {
        boite_.Afficher_erreur("Erreur sur détermination des capacités de sortie.");
        return;
    }
    formats_sortie = formats;
}

bool Fonctions_wave::Ouvrir_sortie(Poignee_wave& sortie_son, Format_wave& format_sortie,
                                   std::uint8_t echantillons_8_bits,
                                   std::uint32_t frequence_echantillonnage) {
    const std::uint16_t bits = echantillons_8_bits == 1 ? 8 : 16;
    format_sortie.etiquette_format = format_pcm;
    format_sortie.canaux = 1;
    format_sortie.echantillons_par_seconde = frequence_echantillonnage;
    format_sortie.bits_par_echantillon = bits;
    format_sortie.alignement_bloc = static_cast<std::uint16_t>(bits / 8);
    // Multiplied before dividing: 11025 Hz gives 11025 bytes per second at 8 bits and 22050 at 16.
    format_sortie.octets_par_seconde = frequence_echantillonnage * bits / 8;
    return Accepte(peripherique_.Ouvrir(sortie_son, peripherique_0, format_sortie),
                   "Erreur ouverture sortie son n°:");
}

bool Fonctions_wave::Preparer_entete(Poignee_wave sortie_son, Entete_wave& entete_sortie) {
    return Accepte(peripherique_.Preparer_entete(sortie_son, entete_sortie),
                   "Erreur préparation header n°:");
}

bool Fonctions_wave::Ecrire_entete(Poignee_wave sortie_son, Entete_wave& entete_sortie) {
    return Accepte(peripherique_.Ecrire(sortie_son, entete_sortie),
                   "Erreur de restitution des données n°");
}

void Fonctions_wave::Arreter_sortie(Poignee_wave sortie_son) {
    Accepte(peripherique_.Reinitialiser(sortie_son),
            "Erreur d'arrêt de restitution des données n°");
}

void Fonctions_wave::Retirer_entete(Poignee_wave sortie_son, Entete_wave& entete_sortie) {
    Accepte(peripherique_.Retirer_entete(sortie_son, entete_sortie),
            "Erreur de suppression de header de sortie n°");
}

void Fonctions_wave::Fermer_sortie(Poignee_wave sortie_son) {
    Accepte(peripherique_.Fermer(sortie_son), "Erreur lors de fermeture du device de sortie n°");
}

void Fonctions_wave::Abandonner_sortie(Poignee_wave sortie_son, Entete_wave& entete_sortie) {
    // Resetting comes first because it marks the queued buffer done, so that the header can be
    // removed before the device closes; a failed step does not stop the next.
    peripherique_.Reinitialiser(sortie_son);
    peripherique_.Retirer_entete(sortie_son, entete_sortie);
    peripherique_.Fermer(sortie_son);
}

} // namespace okavire
