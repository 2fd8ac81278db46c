#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <QTimer>
#include <chrono>

#include "app/attente_evenements.h"
#include "core/editeur/editeur.h"
#include "core/plateforme/plateforme.h"
#include "linux/ecran_veille/ecran_veille_session.h"
#include "linux/impression/imprimante_cups.h"
#include "linux/mixer/mixer_alsa.h"
#include "linux/son/peripherique_wave_son.h"
#include "linux/son/service_bip_son.h"
#include "linux/systeme/famille_systeme.h"
#include "linux/systeme/horloge_monotone.h"
#include "linux/systeme/signaux_fin.h"
#include "qt/fenetre_editeur.h"

namespace okavire::app {

// The whole program: the Linux services, the window, and the editor that the window's
// events drive. It ends the run when the editor closes its window, and ends it cleanly
// (screen saver and mixer put back, nothing saved) when the window system closes the
// window, the session ends or a signal asks the program to end.
class Programme : public QObject {
  public:
    // The longest the leaving clip is waited for once the window has closed.
    static constexpr std::chrono::milliseconds attente_dernier_clip{5000};
    static constexpr std::chrono::milliseconds intervalle_attente{5};

    Programme();
    // Shows the window (its first activation starts the editor) and runs until the end.
    int Executer();

  private:
    void Quitter_apres_les_clips();
    void Finir_autrement();

    systeme::Signaux_de_fin signaux_;
    systeme::Peripherique_wave_son wave_;
    systeme::Service_bip_son bip_{wave_};
    systeme::Horloge_monotone horloge_;
    systeme::Version_linux version_;
    systeme::Ports_inaccessibles ports_;
    systeme::Ecran_veille_session ecran_veille_;
    // F11 waits for its job with the window's own events going on.
    Attente_evenements attente_impression_;
    systeme::Imprimante_cups imprimante_{attente_impression_};
    systeme::Mixer_alsa mixer_;
    qt::Fenetre_editeur fenetre_;
    Plateforme plateforme_;
    Editeur editeur_;
    QSocketNotifier avis_signal_;
    QTimer attente_clips_;
};

} // namespace okavire::app
