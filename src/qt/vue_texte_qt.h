#pragma once

#include <QChar>
#include <QString>
#include <QWidget>
#include <array>
#include <string>
#include <unordered_map>

#include "core/plateforme/recepteur_touches.h"
#include "core/plateforme/vue_texte.h"
#include "core/zone_texte/zone_texte.h"

namespace okavire::qt {

// The text area: draws the editor's text area model (its word-wrapped lines, caret and
// selection), hands the keys it receives to the editor and the clicks to the model. It keeps no
// text of its own. Its own font measures the text, so the model wraps the lines as they are drawn.
// The model works in the layout's pixels, its lines wrapped the same whatever the window's size:
// the view draws them times the window's scale factor, and takes clicks back to the layout.
class Vue_texte_qt : public QWidget, public Vue_texte, public Mesure_texte {
    Q_OBJECT

  public:
    explicit Vue_texte_qt(QWidget* parent);

    // The model drawn, and where the keys go, from now on; before, keys and clicks are
    // ignored.
    void Relier(Zone_texte& zone, Recepteur_touches& recepteur) {
        zone_ = &zone;
        recepteur_ = &recepteur;
    }
    // The model drawn, or none before the editor is connected.
    const Zone_texte* Zone() const { return zone_; }
    Zone_texte* Zone() { return zone_; }

    // The layout's pixels to the view's: the text is drawn that many times larger.
    void Definir_facteur(double facteur);
    double Facteur() const { return facteur_; }
    // A place in the model's pixels, in the view's, and a point of the view in the model's.
    QRect Vers_vue(QRect place) const;
    QPoint Vers_modele(QPointF point) const;

    void Rafraichir() override;
    void Prendre_focus() override;
    int Largeur(std::u32string_view caracteres) const override;
    int Hauteur_ligne() const override;

  protected:
    void keyPressEvent(QKeyEvent* evenement) override;
    void keyReleaseEvent(QKeyEvent* evenement) override;
    void inputMethodEvent(QInputMethodEvent* evenement) override;
    void mousePressEvent(QMouseEvent* evenement) override;
    void paintEvent(QPaintEvent* evenement) override;
    void changeEvent(QEvent* evenement) override;
    // Tab is a character for the editor, not a move to another control.
    bool focusNextPrevChild(bool) override { return false; }

  private:
    void Mesurer();
    // The character drawn for a character of the text: its own, or a visible mark for a
    // lone CR or another control character.
    QString Caractere_affiche(char32_t caractere) const;
    int Largeur_de(char32_t caractere) const;
    // Runs one delivery to the editor or the model, then repaints and tells a screen reader what
    // changed in the text and where the caret went.
    template <typename Livraison> void Livrer(Livraison livraison);

    Zone_texte* zone_ = nullptr;
    Recepteur_touches* recepteur_ = nullptr;
    // The first 256 characters, those of French texts, drawn and measured once; any other
    // measured the first time it is drawn.
    std::array<QChar, 256> caracteres_{};
    std::array<int, 256> largeurs_{};
    mutable std::unordered_map<char32_t, int> autres_largeurs_;
    int hauteur_ligne_ = 0;
    double facteur_ = 1;
};

} // namespace okavire::qt
