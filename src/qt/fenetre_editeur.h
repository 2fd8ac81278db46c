#pragma once

#include <QLabel>
#include <QWidget>
#include <array>
#include <functional>
#include <utility>
#include <vector>

#include "core/plateforme/fenetre.h"
#include "qt/boite_message_qt.h"
#include "qt/echelle.h"
#include "qt/etiquettes_qt.h"
#include "qt/filtre_touches.h"
#include "qt/minuterie_qt.h"
#include "qt/vue_texte_qt.h"

namespace okavire {
class Editeur;
}

namespace okavire::qt {

// The editor's window: a window without border icons that covers its screen, with the text
// area, the giant label, the identity labels and the help labels drawn at the window's size
// (Echelle), its 1 ms timer and its boxes.
// It is built before the editor (which needs the platform it provides) and connected to
// it afterwards by Relier.
class Fenetre_editeur : public QWidget, public Fenetre {
    Q_OBJECT

  public:
    Fenetre_editeur();

    // From now on the window's keys, clicks, first activation and timer ticks go to the
    // editor.
    void Relier(Editeur& editeur);
    // Called once Fermer has closed the window (the editor's own leaving).
    void Sur_fermeture(std::function<void()> appel) { sur_fermeture_ = std::move(appel); }
    // Called when the window system closes the window.
    void Sur_fermeture_systeme(std::function<void()> appel) {
        sur_fermeture_systeme_ = std::move(appel);
    }

    void Fermer() override;
    void Rafraichir() override;
    bool Retirer_message_touche() override;

    // The window's parts, for the platform given to the editor.
    Etiquettes_qt& Etiquettes() { return etiquettes_; }
    Boite_message_qt& Boite() { return boite_; }
    Minuterie_qt& Minuterie() { return minuterie_; }
    Vue_texte_qt& Vue() { return *vue_; }

    QLabel& Label(Etiquette etiquette) const;
    const std::vector<QLabel*>& Aides() const { return aides_; }
    QLabel& Etiquette_vide() const { return *etiquette_vide_; }
    const Echelle& Echelle_courante() const { return echelle_; }

  protected:
    bool event(QEvent* evenement) override;
    void closeEvent(QCloseEvent* evenement) override;
    void resizeEvent(QResizeEvent* evenement) override;

  private:
    QLabel* Creer_label(QRect place, const QString& legende, QColor fond);
    void Creer_aides();
    void Couvrir_ecran();
    void Suivre_ecran(QScreen* ecran);
    void Disposer();
    void Ajuster_police_etiquettes();
    void Demarrer();
    void Reprendre_clavier();

    Vue_texte_qt* vue_;
    QLabel* gros_caractere_;
    std::array<QLabel*, 3> identite_{};
    std::vector<QLabel*> aides_;
    QLabel* etiquette_vide_;
    // Each control with its place in the layout.
    std::vector<std::pair<QWidget*, QRect>> places_;
    Echelle echelle_;
    std::array<QMetaObject::Connection, 2> suivi_ecran_;
    bool fenetre_suivie_ = false;
    Minuterie_qt minuterie_;
    Etiquettes_qt etiquettes_;
    Boite_message_qt boite_;
    Filtre_touches filtre_;
    Editeur* editeur_ = nullptr;
    bool demarrage_demande_ = false;
    bool fermeture_demandee_ = false;
    bool vidage_en_cours_ = false;
    std::function<void()> sur_fermeture_;
    std::function<void()> sur_fermeture_systeme_;
};

} // namespace okavire::qt
