// The values of the mixer's controls: mutes, volume-like controls and list items.
#include <cstddef>

#include "core/mixer/fonctions_mixer_primitives.h"

namespace okavire {
namespace {

// A percentage of the control's span. The value counts from 0: the minimum is not added
// back.
std::uint32_t Valeur_pourcentage(std::uint32_t pourcentage, std::uint32_t minimum,
                                 std::uint32_t maximum) {
    // minimum must not exceed maximum, or the unsigned difference wraps.
    const std::uint32_t etendue = maximum - minimum;
    // The narrow case multiplies first to keep precision: a span of 65535 at 20 percent gives
    // 1310700 / 100 = 13107, and at 100 percent the product still fits 32 bits. The wide case
    // rounds more: a span of 65599 at 100 percent gives 655 * 100 = 65500.
    if (maximum < 65536) {
        return etendue * pourcentage / 100;
    }
    // Divided first, so that the product of a wide span cannot overflow.
    return etendue / 100 * pourcentage;
}

// The channels a call sends: those asked for, or one channel standing for them all (as for a
// uniform control) when their values would not fit the call's buffer.
std::uint32_t Canaux_tenant(std::uint32_t canaux, std::uint32_t valeurs_par_canal,
                            std::size_t place) {
    // Computed in 64 bits so that a large product cannot wrap and pass the test. For a place of
    // 10, 2 channels of 5 values fit and stay 2, while 2 channels of 6 need 12 and become 1.
    const std::uint64_t besoin = std::uint64_t{canaux} * valeurs_par_canal;
    return besoin <= place ? canaux : 1;
}

bool Hors_emplacements(std::uint32_t index, std::uint32_t elements) {
    // index counts from 1, so 0 must be refused: the callers use index - 1, which would wrap.
    return elements > MAX_CONTROLES || index == 0 || index > elements;
}

} // namespace

void Primitives_mixer::Ecrire_muet(std::uint32_t controle, std::uint8_t valeur) {
    std::uint32_t& booleen = Appel().booleen;
    // Only 1 mutes; any other value is written as 0.
    booleen = valeur == 1 ? 1 : 0;
    Noter_resultat(
        mixer_.Ecrire_valeurs(controle, 1, 0, std::span<const std::uint32_t>(&booleen, 1)));
}

void Primitives_mixer::Lire_muet(std::uint32_t controle, std::uint8_t& valeur) {
    std::uint32_t& booleen = Appel().booleen;
    Noter_resultat(mixer_.Lire_valeurs(controle, 1, 0, std::span<std::uint32_t>(&booleen, 1)));
    valeur = booleen == 1 ? 1 : 0;
}

void Primitives_mixer::Ecrire_volume(std::uint32_t controle, std::uint32_t pourcentage_1,
                                     std::uint32_t pourcentage_2, std::uint32_t minimum,
                                     std::uint32_t maximum) {
    auto& valeurs = Appel().valeurs_volume;
    // Both values are filled in whatever the channel count. When one channel is sent,
    // pourcentage_1 alone takes effect.
    valeurs[0] = Valeur_pourcentage(pourcentage_1, minimum, maximum);
    valeurs[1] = Valeur_pourcentage(pourcentage_2, minimum, maximum);
    Envoyer_volume(controle, nombre_canaux);
}

void Primitives_mixer::Remettre_volume(std::uint32_t controle, std::uint32_t canaux,
                                       std::uint32_t valeur_1, std::uint32_t valeur_2) {
    Appel().valeurs_volume = {valeur_1, valeur_2};
    // Sends the channel count saved with the values, not nombre_canaux as Ecrire_volume does.
    Envoyer_volume(controle, canaux);
}

void Primitives_mixer::Envoyer_volume(std::uint32_t controle, std::uint32_t canaux) {
    auto& valeurs = Appel().valeurs_volume;
    const std::uint32_t envoyes = Canaux_tenant(canaux, 1, valeurs.size());
    Noter_resultat(mixer_.Ecrire_valeurs(controle, envoyes, 0,
                                         std::span<const std::uint32_t>(valeurs).first(envoyes)));
}

void Primitives_mixer::Lire_volume(std::uint32_t controle, std::uint32_t& valeur_1,
                                   std::uint32_t& valeur_2) {
    auto& valeurs = Appel().valeurs_volume;
    const std::uint32_t envoyes = Canaux_tenant(nombre_canaux, 1, valeurs.size());
    Noter_resultat(mixer_.Lire_valeurs(controle, envoyes, 0, std::span(valeurs).first(envoyes)));
    valeur_1 = valeurs[0];
    // When a single channel is asked for, this is whatever the second place already held. A
    // restore with that same channel count sends the first value only.
    valeur_2 = valeurs[1];
}

std::uint32_t Primitives_mixer::Canaux_liste(bool uniforme, std::uint32_t elements) const {
    // For a list of up to MAX_CONTROLES elements, the returned count times elements stays within
    // that limit too, and the spans cut by the callers rely on it. A longer list would break this,
    // so its length is tested before coming here.
    return Canaux_tenant(uniforme ? 1 : nombre_canaux, elements, MAX_CONTROLES);
}

void Primitives_mixer::Lire_noms_elements(std::uint32_t controle, std::uint32_t elements,
                                          bool uniforme,
                                          std::array<std::uint32_t, MAX_CONTROLES>& ids) {
    if (elements > MAX_CONTROLES) {
        Noter_resultat(resultat_liste_trop_longue);
        return;
    }
    const std::uint32_t canaux = Canaux_liste(uniforme, elements);
    auto& emplacements = Appel().emplacements;
    const Resultat_mixer resultat = mixer_.Lire_textes(
        controle, canaux, elements, std::span(emplacements).first(canaux * elements));
    Noter_resultat(resultat);
    if (resultat != 0) {
        return;
    }
    // Only the first run of slots, one per item, gives the identifiers. ids keeps its old content
    // when the list is too long or the read fails.
    for (std::uint32_t i = 0; i < elements; ++i) {
        ids[i] = emplacements[i].param1;
    }
}

void Primitives_mixer::Ecrire_element(std::uint32_t controle, std::uint32_t index, bool uniforme,
                                      std::uint32_t elements, std::uint8_t valeur) {
    if (Hors_emplacements(index, elements)) {
        Noter_resultat(resultat_liste_trop_longue);
        return;
    }
    Appel().emplacements[index - 1].param1 = valeur == 1 ? 1 : 0;
    Noter_resultat(Echanger_element(controle, uniforme, elements, true));
}

void Primitives_mixer::Lire_element(std::uint32_t controle, std::uint32_t index, bool uniforme,
                                    std::uint32_t elements, std::uint8_t& valeur) {
    if (Hors_emplacements(index, elements)) {
        Noter_resultat(resultat_liste_trop_longue);
        return;
    }
    // The whole list is read to get one item, which replaces any slot value set earlier. valeur is
    // left untouched when the index is refused.
    Noter_resultat(Echanger_element(controle, uniforme, elements, false));
    valeur = Appel().emplacements[index - 1].param1 != 0 ? 1 : 0;
}

// A list's values travel as the first word of each list slot: a write sends every item's
// slot as it stands, a read overwrites those words.
Resultat_mixer Primitives_mixer::Echanger_element(std::uint32_t controle, bool uniforme,
                                                  std::uint32_t elements, bool ecriture) {
    auto& emplacements = Appel().emplacements;
    const std::uint32_t canaux = Canaux_liste(uniforme, elements);
    const std::size_t nombre = std::size_t{canaux} * elements;
    std::array<std::uint32_t, MAX_CONTROLES> mots{};
    // The mixer call takes plain words in a row, while param1 is one field of each slot, hence the
    // copy. It serves reads too: if a failed call writes nothing, the copy back leaves the slots
    // as they were.
    for (std::size_t k = 0; k < nombre; ++k) {
        mots[k] = emplacements[k].param1;
    }
    const auto valeurs = std::span(mots).first(nombre);
    if (ecriture) {
        return mixer_.Ecrire_valeurs(controle, canaux, elements, valeurs);
    }
    const Resultat_mixer resultat = mixer_.Lire_valeurs(controle, canaux, elements, valeurs);
    for (std::size_t k = 0; k < nombre; ++k) {
        emplacements[k].param1 = mots[k];
    }
    return resultat;
}

} // namespace okavire
