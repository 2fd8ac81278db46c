#include "qt/fenetre_editeur.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <chrono>

#include "core/editeur/editeur.h"
#include "qt/accessible_application.h"
#include "qt/disposition.h"
#include "qt/police_etiquettes.h"

namespace okavire::qt {
namespace {

const QColor aqua{0, 255, 255};
const QColor jaune{255, 255, 0};
const QColor blanc{255, 255, 255};
// A window that the window system does not draw (shown on another workspace, or minimised)
// starts the editor after this delay all the same.
constexpr std::chrono::milliseconds demarrage_sans_dessin{250};

QFont Police_gros_caractere(const Echelle& echelle) {
    QFont police(QString::fromUtf8(disposition::police_gros_caractere));
    police.setStyleHint(QFont::Monospace);
    police.setFixedPitch(true);
    police.setPixelSize(echelle.Longueur(disposition::hauteur_police_gros_caractere));
    return police;
}

QFont Police_fenetre(const Echelle& echelle) {
    QFont police(QString::fromUtf8(disposition::police));
    police.setPointSizeF(disposition::taille_police_points * echelle.Facteur());
    return police;
}

bool Sur_wayland() {
    return QGuiApplication::platformName().startsWith(QStringLiteral("wayland"));
}

QRect Place_etiquette(int haut) {
    return {disposition::gauche_etiquettes, haut, disposition::largeur_etiquettes,
            disposition::hauteur_etiquettes};
}

} // namespace

Fenetre_editeur::Fenetre_editeur()
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      vue_(new Vue_texte_qt(this)),
      gros_caractere_(Creer_label(disposition::gros_caractere, QStringLiteral(" "), blanc)),
      identite_{Creer_label(Place_etiquette(disposition::hauts_identite[0]),
                            QString(disposition::blancs_identite[0], u' '), aqua),
                Creer_label(Place_etiquette(disposition::hauts_identite[1]),
                            QString(disposition::blancs_identite[1], u' '), aqua),
                Creer_label(Place_etiquette(disposition::hauts_identite[2]),
                            QString(disposition::blancs_identite[2], u' '), aqua)},
      etiquette_vide_(Creer_label(disposition::etiquette_vide,
                                  QString(disposition::blancs_etiquette_vide, u' '), QColor())),
      etiquettes_({gros_caractere_, identite_[0], identite_[1], identite_[2]},
                  [this] { Ajuster_police_etiquettes(); }),
      boite_(*this, minuterie_, [this] { Reprendre_clavier(); }) {
    // Before the window is shown, when a screen reader first hears of the application.
    Installer_accessibilite_application();
    QGuiApplication::setQuitOnLastWindowClosed(false);
    setWindowTitle(QString::fromUtf8(disposition::titre));
    setFont(Police_fenetre(echelle_));
    QPalette fond = palette();
    fond.setColor(QPalette::Window, fond.color(QPalette::Button));
    setPalette(fond);
    setAutoFillBackground(true);
    gros_caractere_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Creer_aides();
    // The text area measures its text in the layout's font, whatever the scale: its lines
    // wrap the same at every size. Set on the view itself, it stays when the window's
    // changes.
    vue_->setFont(Police_fenetre(Echelle()));
    etiquette_vide_->lower();
    vue_->raise();
    places_ = {{vue_, disposition::zone_texte},
               {gros_caractere_, disposition::gros_caractere},
               {etiquette_vide_, disposition::etiquette_vide}};
    for (std::size_t rang = 0; rang < identite_.size(); ++rang) {
        places_.emplace_back(identite_[rang], Place_etiquette(disposition::hauts_identite[rang]));
    }
    for (QLabel* aide : aides_) {
        places_.emplace_back(aide, aide->geometry());
    }
    Suivre_ecran(screen());
    Disposer();
}

// The window covers the screen it is on. On X11 it places itself over the screen's available
// area and asks to be full screen, which a window manager grants and which changes nothing
// without one. A Wayland window cannot place itself: it asks the compositor to be full
// screen. Either way, the window system's size for it is the one its layout is drawn at.
void Fenetre_editeur::Couvrir_ecran() {
    if (!Sur_wayland()) {
        setGeometry(screen()->availableGeometry());
    }
    setWindowState(windowState() | Qt::WindowFullScreen);
}

// The window covers its screen again when the screen's size or scale changes, or when it
// goes to another screen.
void Fenetre_editeur::Suivre_ecran(QScreen* ecran) {
    for (QMetaObject::Connection& connexion : suivi_ecran_) {
        disconnect(connexion);
    }
    if (ecran == nullptr) {
        return;
    }
    suivi_ecran_ = {
        connect(ecran, &QScreen::availableGeometryChanged, this, [this] { Couvrir_ecran(); }),
        connect(ecran, &QScreen::geometryChanged, this, [this] { Couvrir_ecran(); })};
    Couvrir_ecran();
}

void Fenetre_editeur::resizeEvent(QResizeEvent* evenement) {
    QWidget::resizeEvent(evenement);
    Disposer();
}

// Every control at its place times the scale, every font times the scale; the labels' font
// is then the largest that fits every label at that size.
void Fenetre_editeur::Disposer() {
    echelle_ = Echelle::Pour(size(), {disposition::largeur_client, disposition::hauteur_client});
    for (const auto& [controle, place] : places_) {
        controle->setGeometry(echelle_.Placer(place));
    }
    setFont(Police_fenetre(echelle_));
    vue_->Definir_facteur(echelle_.Facteur());
    gros_caractere_->setFont(Police_gros_caractere(echelle_));
    Ajuster_police_etiquettes();
}

QLabel* Fenetre_editeur::Creer_label(QRect place, const QString& legende, QColor fond) {
    auto* label = new QLabel(legende, this);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setGeometry(place);
    if (fond.isValid()) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::Window, fond);
        label->setPalette(palette);
        label->setAutoFillBackground(true);
    }
    return label;
}

void Fenetre_editeur::Creer_aides() {
    int haut = disposition::haut_premiere_aide;
    for (const disposition::Aide& aide : disposition::aides) {
        QLabel* label = Creer_label(Place_etiquette(haut), QString::fromUtf8(aide.legende), jaune);
        QFont police = font();
        police.setItalic(aide.italique);
        label->setFont(police);
        aides_.push_back(label);
        haut += disposition::pas_etiquettes;
    }
}

// Every label but the giant one takes the one size at which all their texts fit, measured
// again when the editor writes an identity caption; the help labels in italics stay so.
void Fenetre_editeur::Ajuster_police_etiquettes() {
    std::vector<QLabel*> labels(aides_.begin(), aides_.end());
    labels.insert(labels.end(), identite_.begin(), identite_.end());
    labels.push_back(etiquette_vide_);
    const QFont police = Police_qui_tient(font(), labels);
    for (QLabel* label : labels) {
        QFont propre = police;
        propre.setItalic(label->font().italic());
        label->setFont(propre);
    }
}

QLabel& Fenetre_editeur::Label(Etiquette etiquette) const {
    switch (etiquette) {
    case Etiquette::gros_caractere:
        return *gros_caractere_;
    case Etiquette::nom_du_produit:
        return *identite_[0];
    case Etiquette::auteur:
        return *identite_[1];
    case Etiquette::utilisateur:
        return *identite_[2];
    }
    return *gros_caractere_;
}

void Fenetre_editeur::Relier(Editeur& editeur) {
    editeur_ = &editeur;
    vue_->Relier(editeur.Zone(), editeur);
    minuterie_.Sur_tic([this] { editeur_->Tic_minuterie(); });
    if (isVisible()) {
        Demarrer();
    }
}

// The window's first drawing starts the editor, once, from the event loop, as the window's
// activation would: the start-up holds the event loop for half a second, and the window is
// seen whole meanwhile rather than empty.
bool Fenetre_editeur::event(QEvent* evenement) {
    if (editeur_ != nullptr) {
        if (evenement->type() == QEvent::Show) {
            QTimer::singleShot(demarrage_sans_dessin, this, [this] { Demarrer(); });
        } else if (evenement->type() == QEvent::Paint) {
            Demarrer();
        }
    }
    if (evenement->type() == QEvent::Show && !fenetre_suivie_ && windowHandle() != nullptr) {
        fenetre_suivie_ = true;
        connect(windowHandle(), &QWindow::screenChanged, this,
                [this](QScreen* ecran) { Suivre_ecran(ecran); });
    }
    return QWidget::event(evenement);
}

void Fenetre_editeur::Demarrer() {
    if (demarrage_demande_) {
        return;
    }
    demarrage_demande_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            editeur_->Demarrer();
            vue_->setFocus(Qt::ActiveWindowFocusReason);
        },
        Qt::QueuedConnection);
}

// On X11 without a window manager no one gives the keyboard back once a box has closed: the
// window takes it. A Wayland compositor gives it back to the box's parent itself, and does
// not let a client take it: asking would do nothing, or make Qt warn where the compositor
// offers no activation.
void Fenetre_editeur::Reprendre_clavier() {
    if (!Sur_wayland()) {
        activateWindow();
    }
    vue_->setFocus(Qt::ActiveWindowFocusReason);
}

void Fenetre_editeur::Fermer() {
    fermeture_demandee_ = true;
    close();
    if (sur_fermeture_) {
        sur_fermeture_();
    }
}

void Fenetre_editeur::Rafraichir() {
    repaint();
}

// The editor calls this until it returns false: the first call drops the keys waiting
// now and tells whether there were any; the next one ends the loop, so keys typed after
// the flush began are kept.
bool Fenetre_editeur::Retirer_message_touche() {
    if (vidage_en_cours_) {
        vidage_en_cours_ = false;
        return false;
    }
    vidage_en_cours_ = filtre_.Retirer_touches_en_attente();
    return vidage_en_cours_;
}

void Fenetre_editeur::closeEvent(QCloseEvent* evenement) {
    evenement->accept();
    if (!fermeture_demandee_ && sur_fermeture_systeme_) {
        sur_fermeture_systeme_();
    }
}

} // namespace okavire::qt
