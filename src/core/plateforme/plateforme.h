/*
 * Bundles the abstract platform services into one aggregate, so that code holding it reaches the
 * window, sound card, printer and clock through virtual calls alone.
 */
#pragma once

#include "core/plateforme/boite_message.h"
#include "core/plateforme/ecran_veille.h"
#include "core/plateforme/etiquettes.h"
#include "core/plateforme/fenetre.h"
#include "core/plateforme/horloge.h"
#include "core/plateforme/imprimante.h"
#include "core/plateforme/minuterie.h"
#include "core/plateforme/peripherique_mixer.h"
#include "core/plateforme/peripherique_wave.h"
#include "core/plateforme/tonalite.h"
#include "core/plateforme/vue_texte.h"

namespace okavire {

// Everything of the world that the editor reaches, as one set of references.
struct Plateforme {
    // The references own nothing and cannot be rebound: each service must outlive this struct, and
    // a positional initializer must follow this order.
    Etiquettes& etiquettes;
    Boite_message& boite;
    Minuterie& minuterie;
    Fenetre& fenetre;
    Vue_texte& vue_texte;
    const Mesure_texte& mesure;
    Horloge& horloge;
    Version_systeme& version;
    Service_bip& bip;
    Ports_es& ports;
    Ecran_veille& ecran_veille;
    Imprimante& imprimante;
    Peripherique_wave& wave;
    Peripherique_mixer& mixer;
};

} // namespace okavire
