#pragma once

#include <QAccessibleWidget>
#include <string>
#include <string_view>

#include "qt/vue_texte_qt.h"

namespace okavire::qt {

// What a screen reader reads of the text area: an editable multi-line text with its
// caret and selection. The text is the model's; offsets count UTF-16 units, as in every Qt
// text, so a character past the Basic Multilingual Plane takes two of them where the model
// counts one.
class Accessible_vue_texte : public QAccessibleWidget, public QAccessibleTextInterface {
  public:
    explicit Accessible_vue_texte(Vue_texte_qt* vue);

    QAccessible::State state() const override;
    QString text(QAccessible::Text genre) const override;
    void* interface_cast(QAccessible::InterfaceType genre) override;

    void selection(int rang, int* debut, int* fin) const override;
    int selectionCount() const override;
    void addSelection(int debut, int fin) override;
    void removeSelection(int rang) override;
    void setSelection(int rang, int debut, int fin) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int debut, int fin) const override;
    int characterCount() const override;
    QRect characterRect(int position) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int, int) override {}
    QString attributes(int position, int* debut, int* fin) const override;

  private:
    Vue_texte_qt& Vue() const;
    QString Texte() const;
};

// Makes Qt give the text area its accessible interface; before the text area is first
// queried. Calling it again changes nothing.
void Installer_accessibilite();

// The text and caret of the model before and after a key or a click.
struct Etat_texte {
    std::u32string_view texte;
    std::size_t curseur;
};

// What changed between two texts: the run removed and the run inserted at one position.
struct Changement_texte {
    std::size_t position;
    std::u32string_view retire;
    std::u32string_view insere;

    bool operator==(const Changement_texte&) const = default;
};
Changement_texte Comparer(std::u32string_view avant, std::u32string_view apres);

// A model position as an offset in UTF-16 units, and back (an offset inside a character
// goes to the character's start).
int Decalage_utf16(std::u32string_view texte, std::size_t position);
std::size_t Position_du_decalage(std::u32string_view texte, int decalage);

// Tells a screen reader what a key or a click changed: the text removed and inserted, and
// the caret's new place.
void Annoncer_changements(QWidget& vue, Etat_texte avant, Etat_texte apres);

} // namespace okavire::qt
