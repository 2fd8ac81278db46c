#include "app/programme.h"

#include <QCoreApplication>
#include <QGuiApplication>

namespace okavire::app {

Programme::Programme()
    : ecran_veille_(QGuiApplication::platformName() == QStringLiteral("xcb")),
      plateforme_{fenetre_.Etiquettes(),
                  fenetre_.Boite(),
                  fenetre_.Minuterie(),
                  fenetre_,
                  fenetre_.Vue(),
                  fenetre_.Vue(),
                  horloge_,
                  version_,
                  bip_,
                  ports_,
                  ecran_veille_,
                  imprimante_,
                  wave_,
                  mixer_},
      editeur_(plateforme_), avis_signal_(signaux_.Descripteur(), QSocketNotifier::Read) {
    // The sound server's answers take tens of milliseconds each: they are asked now, on
    // other threads, while the window shows and the wait calibrates.
    wave_.Verifier_d_avance();
    mixer_.Lire_d_avance();
    fenetre_.Relier(editeur_);
    fenetre_.Sur_fermeture([this] { Quitter_apres_les_clips(); });
    fenetre_.Sur_fermeture_systeme([this] { Finir_autrement(); });
    connect(&avis_signal_, &QSocketNotifier::activated, this, [this] {
        signaux_.Lire_signal();
        Finir_autrement();
    });
    // The session ending, or Qt quitting for any other reason.
    connect(qGuiApp, &QGuiApplication::commitDataRequest, this, [this] { editeur_.Terminer(); });
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { editeur_.Terminer(); });
}

int Programme::Executer() {
    fenetre_.show();
    QCoreApplication::exec();
    // The exit code is 0 however the program ends.
    return 0;
}

// The editor has closed its window (the third Escape, or a sound card refused at start):
// the leaving clip is heard to its end before the process goes. The event loop keeps
// running meanwhile, so a signal is still taken.
void Programme::Quitter_apres_les_clips() {
    const auto limite = std::chrono::steady_clock::now() + attente_dernier_clip;
    connect(&attente_clips_, &QTimer::timeout, this, [this, limite] {
        if (wave_.Clips_en_cours() == 0 || std::chrono::steady_clock::now() >= limite) {
            QCoreApplication::quit();
        }
    });
    attente_clips_.start(intervalle_attente);
}

void Programme::Finir_autrement() {
    editeur_.Terminer();
    QCoreApplication::quit();
}

} // namespace okavire::app
