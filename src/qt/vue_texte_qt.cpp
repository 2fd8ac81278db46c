/*
 * Paints the model's visible lines and turns Qt's input events into calls on the receiver or the
 * model. Key presses, composed text and clicks go through Livrer, which drops them until Relier
 * has run, asks for a redraw, and reports the change when accessibility is active. Key releases go
 * straight to the receiver. Painting and measuring share one set of character widths, filled by
 * Mesurer for the current font, so a line is drawn as wide as the model was told. Drawing
 * multiplies by the factor, and clicks divide by it.
 */
#include "qt/vue_texte_qt.h"

#include <QAccessible>
#include <QFontMetrics>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "qt/accessible_vue_texte.h"
#include "qt/geometrie_texte.h"
#include "qt/traduction_touches.h"

namespace okavire::qt {
namespace {

// In the model's pixels: the painter's scale widens it with the text, so at factor 2 the caret
// covers 2 pixels of the view.
constexpr int largeur_curseur = 1;
constexpr char32_t premier_imprimable = 32;
constexpr char32_t premier_controle_c1 = 0x80;
constexpr char32_t dernier_controle_c1 = 0x9F;
constexpr char32_t retour_chariot = 13;
constexpr char32_t saut_de_ligne = 10;
constexpr char32_t tabulation = 9;
constexpr char16_t marque_retour_chariot = u'\u00B6'; // ¶
constexpr char16_t marque_saut_de_ligne = u'\u00AC';  // ¬
constexpr char16_t marque_controle = u'\u00B7';       // ·

// Line breaks are never drawn: a lone CR or LF that reaches the screen is a mark.
QString Caractere_de(char32_t caractere) {
    switch (caractere) {
    case retour_chariot:
        return QChar(marque_retour_chariot);
    case saut_de_ligne:
        return QChar(marque_saut_de_ligne);
    case tabulation:
        return QChar(u' ');
    default:
        break;
    }
    // Catches the other control characters: 0x07 and 0x85 become a middle dot, while 0xA0, just
    // past the C1 range, is drawn as itself.
    if (caractere < premier_imprimable ||
        (caractere >= premier_controle_c1 && caractere <= dernier_controle_c1)) {
        return QChar(marque_controle);
    }
    return QString::fromUcs4(&caractere, 1);
}

// Only Shift and Control are passed on; any other modifier held is dropped here.
Modificateurs Modificateurs_de(Qt::KeyboardModifiers modificateurs) {
    return {modificateurs.testFlag(Qt::ShiftModifier), modificateurs.testFlag(Qt::ControlModifier)};
}

} // namespace

Vue_texte_qt::Vue_texte_qt(QWidget* parent) : QWidget(parent) {
    // Before anything asks for the view's accessible interface, which Qt then keeps.
    Installer_accessibilite();
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    // Qt no longer erases the background before a paint, so paintEvent has to fill the whole
    // widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAccessibleName(QStringLiteral("Texte"));
    for (std::size_t rang = 0; rang < caracteres_.size(); ++rang) {
        // A code below 256 takes one UTF-16 unit, so the first unit is the whole string.
        caracteres_[rang] = Caractere_de(static_cast<char32_t>(rang)).at(0);
    }
    // Has to follow the loop, since it measures the characters just stored.
    Mesurer();
}

// The factor must not be zero, as Vers_modele and paintEvent divide by it. Only the drawing
// changes: the model's wrapping is left as it is.
void Vue_texte_qt::Definir_facteur(double facteur) {
    facteur_ = facteur;
    update();
}

QRect Vue_texte_qt::Vers_vue(QRect place) const {
    const QRectF vue(place.x() * facteur_, place.y() * facteur_, place.width() * facteur_,
                     place.height() * facteur_);
    // Rounds outwards so that the place is wholly covered: at factor 1.5, x 7 and width 7 span
    // 10.5 to 21, which gives x 10 and width 11.
    return vue.toAlignedRect();
}

QPoint Vue_texte_qt::Vers_modele(QPointF point) const {
    // Rounds to the nearest model pixel: at factor 1.5, 10 in the view is 6.67, so 7.
    return (point / facteur_).toPoint();
}

void Vue_texte_qt::Rafraichir() {
    // Unlike update(), which waits for the event loop, repaint() draws a visible widget before it
    // returns.
    repaint();
}

void Vue_texte_qt::Prendre_focus() {
    setFocus(Qt::OtherFocusReason);
}

// Adds up single characters' widths, without kerning, just as paintEvent advances x.
int Vue_texte_qt::Largeur(std::u32string_view caracteres) const {
    int largeur = 0;
    for (const char32_t caractere : caracteres) {
        largeur += Largeur_de(caractere);
    }
    return largeur;
}

QString Vue_texte_qt::Caractere_affiche(char32_t caractere) const {
    return caractere < caracteres_.size() ? QString(caracteres_[caractere])
                                          : Caractere_de(caractere);
}

int Vue_texte_qt::Largeur_de(char32_t caractere) const {
    if (caractere < largeurs_.size()) {
        return largeurs_[caractere];
    }
    const auto connue = autres_largeurs_.find(caractere);
    if (connue != autres_largeurs_.end()) {
        return connue->second;
    }
    // Measures what is drawn, so a control character has its mark's width.
    const int largeur = QFontMetrics(font()).horizontalAdvance(Caractere_de(caractere));
    autres_largeurs_.emplace(caractere, largeur);
    return largeur;
}

int Vue_texte_qt::Hauteur_ligne() const {
    return hauteur_ligne_;
}

void Vue_texte_qt::Mesurer() {
    const QFontMetrics mesures(font());
    for (std::size_t rang = 0; rang < largeurs_.size(); ++rang) {
        largeurs_[rang] = mesures.horizontalAdvance(caracteres_[rang]);
    }
    hauteur_ligne_ = mesures.lineSpacing();
    // These widths belong to the previous font; they are measured again on demand.
    autres_largeurs_.clear();
}

void Vue_texte_qt::changeEvent(QEvent* evenement) {
    if (evenement->type() == QEvent::FontChange) {
        Mesurer();
    }
    QWidget::changeEvent(evenement);
}

template <typename Livraison> void Vue_texte_qt::Livrer(Livraison livraison) {
    if (zone_ == nullptr) {
        return;
    }
    // Without an accessibility client, the text is not copied at each key.
    if (!QAccessible::isActive()) {
        livraison();
        update();
        return;
    }
    // Taken before the delivery, which may change both the text and the caret; the announcement
    // compares the two states.
    const std::u32string avant = zone_->Texte();
    const std::size_t curseur_avant = zone_->Position_curseur();
    livraison();
    update();
    Annoncer_changements(*this, {avant, curseur_avant},
                         {zone_->Texte(), zone_->Position_curseur()});
}

void Vue_texte_qt::keyPressEvent(QKeyEvent* evenement) {
    const Touche_traduite touche =
        Traduire_touche(evenement->key(), evenement->text(), evenement->modifiers());
    const Modificateurs modificateurs = Modificateurs_de(evenement->modifiers());
    Livrer([&] {
        // The key-down comes before its characters, and both belong to one delivery, so a screen
        // reader gets one comparison for the whole press.
        recepteur_->Touche_enfoncee(touche.touche_virtuelle, modificateurs);
        for (const char caractere : touche.caracteres) {
            // Where char is signed, é (0xE9) would be -23; the cast makes it 233.
            recepteur_->Caractere_recu(static_cast<std::uint8_t>(caractere));
        }
    });
}

// A held key repeats as new presses only: the releases that come between them are not
// the key's end.
void Vue_texte_qt::keyReleaseEvent(QKeyEvent* evenement) {
    // The receiver is tested here because releases do not pass through Livrer and its test.
    if (evenement->isAutoRepeat() || recepteur_ == nullptr) {
        return;
    }
    recepteur_->Touche_relachee(Touche_virtuelle(evenement->key()));
}

// A dead key's composed letter comes as the input method's commit: characters only.
void Vue_texte_qt::inputMethodEvent(QInputMethodEvent* evenement) {
    const std::string caracteres = Octets_tapes(evenement->commitString());
    Livrer([&] {
        for (const char caractere : caracteres) {
            recepteur_->Caractere_recu(static_cast<std::uint8_t>(caractere));
        }
    });
    evenement->accept();
}

void Vue_texte_qt::mousePressEvent(QMouseEvent* evenement) {
    setFocus(Qt::MouseFocusReason);
    const QPoint point = Vers_modele(evenement->position());
    Livrer([&] { zone_->Cliquer(point.x(), point.y()); });
}

void Vue_texte_qt::paintEvent(QPaintEvent*) {
    QPainter peintre(this);
    peintre.fillRect(rect(), palette().color(QPalette::Base));
    const Zone_texte* zone = Zone();
    if (zone == nullptr) {
        return;
    }
    // Drawn in the model's pixels, scaled: the glyphs are drawn at the scaled size, sharp, in
    // the screen's own pixels.
    peintre.scale(facteur_, facteur_);
    // The view's height in the model's pixels, to compare with line tops: 300 at factor 1.5 is
    // 200.
    const int hauteur = static_cast<int>(height() / facteur_);
    const Geometrie_texte geometrie(*zone, *this);
    const int ascendante = QFontMetrics(font()).ascent();
    // The bound is asked again for each line, only as far as rang + 1, so the loop never requests
    // the total number of lines.
    for (std::size_t rang = zone->Premiere_ligne_visible();
         rang < zone->Nombre_lignes_jusqu_a(rang + 1); ++rang) {
        const int haut = geometrie.Haut_de_ligne(rang);
        if (haut >= hauteur) {
            break;
        }
        const Ligne_affichee ligne = zone->Ligne(rang);
        int x = 0;
        for (std::size_t position = ligne.debut; position < ligne.debut + ligne.longueur;
             ++position) {
            const char32_t caractere = zone->Caractere(position);
            const int largeur = Largeur_de(caractere);
            // The selection's end is excluded: from 3 to 5, characters 3 and 4 are highlighted,
            // and with equal bounds none is.
            const bool choisi =
                position >= zone->Debut_selection() && position < zone->Fin_selection();
            const QRect cellule(x, haut, largeur, hauteur_ligne_);
            if (choisi) {
                peintre.fillRect(cellule, palette().color(QPalette::Highlight));
            }
            peintre.setPen(palette().color(choisi ? QPalette::HighlightedText : QPalette::Text));
            // drawText takes the baseline, hence the ascent added to the line's top.
            peintre.drawText(QPoint(x, haut + ascendante), Caractere_affiche(caractere));
            x += largeur;
        }
    }
    // Drawn after the lines so that no cell's highlight covers it. Only the left, top and height
    // of the character's cell are used.
    if (hasFocus()) {
        const QRect curseur = geometrie.Rectangle(zone->Position_curseur());
        peintre.fillRect(QRect(curseur.left(), curseur.top(), largeur_curseur, curseur.height()),
                         palette().color(QPalette::Text));
    }
}

} // namespace okavire::qt
