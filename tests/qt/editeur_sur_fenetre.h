#pragma once

// A real editor in the real window, on the simulated sound card, mixer, printer, clock and
// screen saver, in a fresh working directory holding the voice and the stem file.
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QResizeEvent>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <stdlib.h>

#include "core/editeur/editeur.h"
#include "core/parole/banque_sons.h"
#include "qt/fenetre_editeur.h"
#include "simulation/plateforme_simulee.h"

namespace okavire::qt::essai {

// Waits, running the event loop, until the condition holds or 10 s have passed.
inline bool Attendre(const std::function<bool()>& condition) {
    QElapsedTimer chrono;
    chrono.start();
    while (!condition()) {
        if (chrono.elapsed() > 10000) {
            return false;
        }
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// A new size, as the window system gives it to a window, shown or not.
inline void Redimensionner(QWidget& fenetre, QSize taille) {
    const QSize avant = fenetre.size();
    fenetre.resize(taille);
    QResizeEvent evenement(taille, avant);
    QApplication::sendEvent(&fenetre, &evenement);
}

// A press and a release as the window system delivers them.
inline void Taper(QWidget& cible, int cle, const QString& texte = {},
                  Qt::KeyboardModifiers modificateurs = Qt::NoModifier) {
    QKeyEvent appui(QEvent::KeyPress, cle, modificateurs, texte);
    QApplication::sendEvent(&cible, &appui);
    QKeyEvent relache(QEvent::KeyRelease, cle, modificateurs, texte);
    QApplication::sendEvent(&cible, &relache);
}

class Dossier_de_travail {
  public:
    Dossier_de_travail() : precedent_(std::filesystem::current_path()) {
        std::string modele =
            (std::filesystem::temp_directory_path() / "okavire-qt-XXXXXX").string();
        chemin_ = mkdtemp(modele.data());
        std::filesystem::current_path(chemin_);
    }
    ~Dossier_de_travail() {
        std::error_code ignoree;
        std::filesystem::current_path(precedent_, ignoree);
        std::filesystem::remove_all(chemin_, ignoree);
    }
    Dossier_de_travail(const Dossier_de_travail&) = delete;
    Dossier_de_travail& operator=(const Dossier_de_travail&) = delete;

    static void Ecrire(const std::string& nom, const std::string& octets) {
        std::ofstream(nom, std::ios::binary) << octets;
    }

  private:
    std::filesystem::path precedent_;
    std::filesystem::path chemin_;
};

class Editeur_sur_fenetre {
  public:
    Editeur_sur_fenetre() {
        for (const auto& nom : Banque_sons::Liste_chargement()) {
            Dossier_de_travail::Ecrire(nom, nom);
        }
        Dossier_de_travail::Ecrire("FICHIER.FIC", "TEXTE");
        simulation::Monter_carte_typique(simule.mixer);
        // A clock that leaps a second at every read: the editor's pauses end at once.
        simule.horloge.pas = 1000;
        editeur = std::make_unique<Editeur>(plateforme);
        fenetre.Relier(*editeur);
    }

    // Shows the window and waits for the start-up that its first showing runs.
    void Demarrer() {
        fenetre.show();
        Attendre([this] { return !simule.journal.Filtrer("screensaver").empty(); });
        Attendre(
            [this] { return fenetre.Vue().hasFocus() || QApplication::focusWidget() != nullptr; });
    }

    Dossier_de_travail dossier;
    simulation::Plateforme_simulee simule;
    Fenetre_editeur fenetre;
    Plateforme plateforme{
        fenetre.Etiquettes(), fenetre.Boite(),   fenetre.Minuterie(), fenetre,     fenetre.Vue(),
        fenetre.Vue(),        simule.horloge,    simule.version,      simule.bip,  simule.ports,
        simule.ecran_veille,  simule.imprimante, simule.wave,         simule.mixer};
    std::unique_ptr<Editeur> editeur;
};

} // namespace okavire::qt::essai
