#include "linux/mixer/valeurs_alsa.h"

#include <algorithm>
#include <cstddef>

namespace okavire::systeme {
namespace {

// The call names the control's item count and sends a value (or text) for each item of
// each channel.
bool Appel_valide(const Controle_alsa& controle, std::uint32_t canaux, std::uint32_t elements,
                  std::size_t taille) {
    const std::size_t par_canal = std::max<std::uint32_t>(elements, 1);
    return canaux > 0 && elements == controle.info.elements &&
           taille == std::size_t{canaux} * par_canal;
}

Resultat_mixer Resultat(int erreur) {
    return erreur < 0 ? resultat_alsa::echec : 0;
}

int Lire_canal(const Controle_alsa& controle, snd_mixer_selem_channel_id_t canal,
               std::uint32_t& valeur) {
    long volume = 0;
    int interrupteur = 0;
    int erreur = 0;
    switch (controle.sorte) {
    case Sorte_controle::volume_lecture:
        erreur = snd_mixer_selem_get_playback_volume(controle.element, canal, &volume);
        break;
    case Sorte_controle::volume_capture:
        erreur = snd_mixer_selem_get_capture_volume(controle.element, canal, &volume);
        break;
    case Sorte_controle::muet_lecture:
        erreur = snd_mixer_selem_get_playback_switch(controle.element, canal, &interrupteur);
        volume = interrupteur == 0 ? 1 : 0;
        break;
    case Sorte_controle::muet_capture:
        erreur = snd_mixer_selem_get_capture_switch(controle.element, canal, &interrupteur);
        volume = interrupteur == 0 ? 1 : 0;
        break;
    case Sorte_controle::liste_capture:
        return -1;
    }
    valeur = static_cast<std::uint32_t>(volume);
    return erreur;
}

// One value for every channel when `tous`, else for that channel alone.
int Ecrire_canal(const Controle_alsa& controle, snd_mixer_selem_channel_id_t canal, bool tous,
                 std::uint32_t valeur) {
    snd_mixer_elem_t* element = controle.element;
    const long volume = valeur;
    const int interrupteur = valeur == 0 ? 1 : 0;
    switch (controle.sorte) {
    case Sorte_controle::volume_lecture:
        return tous ? snd_mixer_selem_set_playback_volume_all(element, volume)
                    : snd_mixer_selem_set_playback_volume(element, canal, volume);
    case Sorte_controle::volume_capture:
        return tous ? snd_mixer_selem_set_capture_volume_all(element, volume)
                    : snd_mixer_selem_set_capture_volume(element, canal, volume);
    case Sorte_controle::muet_lecture:
        return tous ? snd_mixer_selem_set_playback_switch_all(element, interrupteur)
                    : snd_mixer_selem_set_playback_switch(element, canal, interrupteur);
    case Sorte_controle::muet_capture:
        return tous ? snd_mixer_selem_set_capture_switch_all(element, interrupteur)
                    : snd_mixer_selem_set_capture_switch(element, canal, interrupteur);
    case Sorte_controle::liste_capture:
        break;
    }
    return -1;
}

bool Element_allume(snd_mixer_elem_t* element) {
    int interrupteur = 0;
    snd_mixer_selem_get_capture_switch(element, SND_MIXER_SCHN_FRONT_LEFT, &interrupteur);
    return interrupteur != 0;
}

// Every channel sent gets the items' values; only the first channel's are written, the list
// driving all channels at once.
Resultat_mixer Lire_liste(const Controle_alsa& liste, std::uint32_t canaux,
                          std::span<std::uint32_t> valeurs) {
    const std::size_t n = liste.elements.size();
    for (std::size_t canal = 0; canal < canaux; ++canal) {
        for (std::size_t k = 0; k < n; ++k) {
            valeurs[canal * n + k] = Element_allume(liste.elements[k]) ? 1 : 0;
        }
    }
    return 0;
}

// Only the items that change are written. In a list of one item at a time, switching an
// item on is what chooses it, and switching one off means nothing.
Resultat_mixer Ecrire_liste(const Controle_alsa& liste, std::span<const std::uint32_t> valeurs) {
    int erreur = 0;
    for (std::size_t k = 0; k < liste.elements.size(); ++k) {
        const bool allume = valeurs[k] != 0;
        if (allume == Element_allume(liste.elements[k]) || (liste.exclusive && !allume)) {
            continue;
        }
        erreur = std::min(
            erreur, snd_mixer_selem_set_capture_switch_all(liste.elements[k], allume ? 1 : 0));
    }
    return Resultat(erreur);
}

} // namespace

// Channel j sent reads the control's channel j, its last one standing for any beyond it.
Resultat_mixer Lire_valeurs_alsa(const Controle_alsa& controle, std::uint32_t canaux,
                                 std::uint32_t elements, std::span<std::uint32_t> valeurs) {
    if (!Appel_valide(controle, canaux, elements, valeurs.size())) {
        return resultat_alsa::invalide;
    }
    if (controle.sorte == Sorte_controle::liste_capture) {
        return Lire_liste(controle, canaux, valeurs);
    }
    if (controle.canaux.empty()) {
        return resultat_alsa::echec;
    }
    int erreur = 0;
    for (std::size_t j = 0; j < canaux; ++j) {
        const std::size_t canal = std::min(j, controle.canaux.size() - 1);
        erreur = std::min(erreur, Lire_canal(controle, controle.canaux[canal], valeurs[j]));
    }
    return Resultat(erreur);
}

// One channel sent, or the same value for every channel, drives them all at once; otherwise
// the control's channel i takes the value sent for channel i, the last one sent standing for
// any beyond it.
Resultat_mixer Ecrire_valeurs_alsa(const Controle_alsa& controle, std::uint32_t canaux,
                                   std::uint32_t elements, std::span<const std::uint32_t> valeurs) {
    if (!Appel_valide(controle, canaux, elements, valeurs.size())) {
        return resultat_alsa::invalide;
    }
    if (controle.sorte == Sorte_controle::liste_capture) {
        return Ecrire_liste(controle, valeurs);
    }
    if (controle.canaux.empty()) {
        return resultat_alsa::echec;
    }
    if (std::all_of(valeurs.begin(), valeurs.end(),
                    [&](std::uint32_t valeur) { return valeur == valeurs[0]; })) {
        return Resultat(Ecrire_canal(controle, controle.canaux.front(), true, valeurs[0]));
    }
    int erreur = 0;
    for (std::size_t i = 0; i < controle.canaux.size(); ++i) {
        const std::uint32_t valeur = valeurs[std::min<std::size_t>(i, canaux - 1)];
        erreur = std::min(erreur, Ecrire_canal(controle, controle.canaux[i], false, valeur));
    }
    return Resultat(erreur);
}

Resultat_mixer Lire_textes_alsa(const Controle_alsa& controle, std::uint32_t canaux,
                                std::uint32_t elements, std::span<Texte_element> textes) {
    if (controle.sorte != Sorte_controle::liste_capture || elements == 0 ||
        !Appel_valide(controle, canaux, elements, textes.size())) {
        return resultat_alsa::invalide;
    }
    for (std::size_t canal = 0; canal < canaux; ++canal) {
        for (std::size_t k = 0; k < elements; ++k) {
            textes[canal * elements + k] = {.param1 = controle.lignes_elements[k],
                                            .nom = controle.noms_elements[k]};
        }
    }
    return 0;
}

} // namespace okavire::systeme
