#pragma once

#include <QChar>
#include <QWidget>
#include <array>
#include <string>

#include "core/plateforme/vue_texte.h"
#include "core/zone_texte/zone_texte.h"

namespace okavire {
class Editeur;
}

namespace okavire::qt {

// The text area: draws the editor's text area model (its word-wrapped lines, caret and
// selection) and hands it the keys and clicks it receives. It keeps no text of its own.
// Its own font measures the text, so the model wraps the lines as they are drawn.
class Vue_texte_qt : public QWidget, public Vue_texte, public Mesure_texte {
    Q_OBJECT

  public:
    explicit Vue_texte_qt(QWidget* parent);

    // Keys and clicks go to the editor from now on; before, they are ignored.
    void Relier(Editeur& editeur) { editeur_ = &editeur; }
    // The model drawn, or none before the editor is connected.
    const Zone_texte* Zone() const;
    Zone_texte* Zone();

    void Rafraichir() override;
    void Prendre_focus() override;
    int Largeur(std::string_view octets) const override;
    int Hauteur_ligne() const override;

    // The character drawn for a byte: its own, or a visible mark for a lone line-break
    // byte or another control character.
    QChar Caractere_affiche(unsigned char octet) const { return caracteres_[octet]; }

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
    // Runs one delivery to the editor, then repaints and tells a screen reader what
    // changed in the text and where the caret went.
    template <typename Livraison> void Livrer(Livraison livraison);

    Editeur* editeur_ = nullptr;
    std::array<QChar, 256> caracteres_{};
    std::array<int, 256> largeurs_{};
    int hauteur_ligne_ = 0;
};

} // namespace okavire::qt
