/*
 * Answers Qt's accessibility queries on the text area from the model behind the view, and turns
 * edits of that model into Qt's text events. Each query fetches the zone from the view again, as
 * there may be none yet; the text then reads as empty and the counts as 0. Offsets from Qt go
 * through Position_du_decalage before they reach the model, and model positions go out through
 * Decalage_utf16. Annoncer_changements works apart from the interface class, on two snapshots that
 * its caller supplies.
 */
#include "qt/accessible_vue_texte.h"

#include <algorithm>

#include "qt/geometrie_texte.h"

namespace okavire::qt {
namespace {

// The length is passed because a view need not end in a null character. The conversion turns a
// character past the first plane into two units, which is why offsets need converting too.
QString En_unicode(std::u32string_view texte) {
    return QString::fromUcs4(texte.data(), static_cast<qsizetype>(texte.size()));
}

constexpr char32_t premier_hors_plan = 0x10000;

// Qt calls this with a class name for each object it wants an interface for; null leaves the
// object to other factories. The widget test comes before the downcast.
QAccessibleInterface* Fabrique(const QString& classe, QObject* objet) {
    if (classe == QLatin1String(Vue_texte_qt::staticMetaObject.className()) && objet != nullptr &&
        objet->isWidgetType()) {
        return new Accessible_vue_texte(static_cast<Vue_texte_qt*>(objet));
    }
    return nullptr;
}

} // namespace

Accessible_vue_texte::Accessible_vue_texte(Vue_texte_qt* vue)
    : QAccessibleWidget(vue, QAccessible::EditableText) {}

// The cast holds because the constructor accepts nothing but a Vue_texte_qt.
Vue_texte_qt& Accessible_vue_texte::Vue() const {
    return *static_cast<Vue_texte_qt*>(widget());
}

QString Accessible_vue_texte::Texte() const {
    const Zone_texte* zone = Vue().Zone();
    return zone != nullptr ? En_unicode(zone->Texte()) : QString();
}

QAccessible::State Accessible_vue_texte::state() const {
    QAccessible::State etat = QAccessibleWidget::state();
    etat.editable = true;
    etat.multiLine = true;
    etat.focusable = true;
    return etat;
}

QString Accessible_vue_texte::text(QAccessible::Text genre) const {
    if (genre == QAccessible::Value) {
        return Texte();
    }
    return QAccessibleWidget::text(genre);
}

void* Accessible_vue_texte::interface_cast(QAccessible::InterfaceType genre) {
    if (genre == QAccessible::TextInterface) {
        // With two base classes, the text interface lies at another address than the object. The
        // cast must come before the conversion to void*, since Qt reads the pointer back as a
        // QAccessibleTextInterface.
        return static_cast<QAccessibleTextInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(genre);
}

void Accessible_vue_texte::selection(int rang, int* debut, int* fin) const {
    const Zone_texte* zone = Vue().Zone();
    // A count of 1 also proves that the zone is not null, so the two lines below may dereference
    // it.
    const bool existe = rang == 0 && selectionCount() == 1;
    *debut = existe ? Decalage_utf16(zone->Texte(), zone->Debut_selection()) : 0;
    *fin = existe ? Decalage_utf16(zone->Texte(), zone->Fin_selection()) : 0;
}

int Accessible_vue_texte::selectionCount() const {
    const Zone_texte* zone = Vue().Zone();
    // Equal bounds are a bare caret and count as no selection.
    return zone != nullptr && zone->Fin_selection() > zone->Debut_selection() ? 1 : 0;
}

// There is one selection at most, so adding one replaces whatever was selected.
void Accessible_vue_texte::addSelection(int debut, int fin) {
    setSelection(0, debut, fin);
}

void Accessible_vue_texte::removeSelection(int) {
    setCursorPosition(cursorPosition());
}

// A screen reader moves the caret and the selection as a click would: nothing is spoken.
void Accessible_vue_texte::setSelection(int, int debut, int fin) {
    if (Zone_texte* zone = Vue().Zone()) {
        zone->Selectionner(Position_du_decalage(zone->Texte(), debut),
                           Position_du_decalage(zone->Texte(), fin));
        // The model was changed directly, without a key or a click reaching the view, so the
        // repaint is asked for here.
        Vue().update();
    }
}

int Accessible_vue_texte::cursorPosition() const {
    const Zone_texte* zone = Vue().Zone();
    return zone != nullptr ? Decalage_utf16(zone->Texte(), zone->Position_curseur()) : 0;
}

void Accessible_vue_texte::setCursorPosition(int position) {
    if (Zone_texte* zone = Vue().Zone()) {
        zone->Placer_curseur(Position_du_decalage(zone->Texte(), position));
        Vue().update();
    }
}

QString Accessible_vue_texte::text(int debut, int fin) const {
    // Both offsets already count the QString's own units, so nothing is converted. The end is
    // exclusive, and mid cuts off a range that runs past the text.
    return Texte().mid(debut, fin - debut);
}

int Accessible_vue_texte::characterCount() const {
    const Zone_texte* zone = Vue().Zone();
    return zone != nullptr ? Decalage_utf16(zone->Texte(), zone->Longueur()) : 0;
}

QRect Accessible_vue_texte::characterRect(int position) const {
    const Zone_texte* zone = Vue().Zone();
    // The offset just after the last character is accepted: the caret can stand there, and
    // Rectangle gives it a width of one pixel.
    if (zone == nullptr || position < 0 || position > characterCount()) {
        return {};
    }
    // The rectangle goes from model coordinates to the view's, then to the screen's; offsetAtPoint
    // takes the same path backwards.
    const QRect cellule =
        Geometrie_texte(*zone, Vue()).Rectangle(Position_du_decalage(zone->Texte(), position));
    const QRect place = Vue().Vers_vue(cellule);
    return QRect(Vue().mapToGlobal(place.topLeft()), place.size());
}

int Accessible_vue_texte::offsetAtPoint(const QPoint& point) const {
    const Zone_texte* zone = Vue().Zone();
    if (zone == nullptr) {
        return -1;
    }
    return Decalage_utf16(zone->Texte(), Geometrie_texte(*zone, Vue())
                                             .Position_au_point(Vue().Vers_modele(
                                                 Vue().mapFromGlobal(QPointF(point)))));
}

QString Accessible_vue_texte::attributes(int position, int* debut, int* fin) const {
    *debut = position;
    *fin = position;
    return {};
}

void Installer_accessibilite() {
    // Removing the factory first leaves it registered once, however often this runs.
    QAccessible::removeFactory(Fabrique);
    QAccessible::installFactory(Fabrique);
}

int Decalage_utf16(std::u32string_view texte, std::size_t position) {
    // Keeps the iterator below inside the text when the position is past its end.
    position = std::min(position, texte.size());
    const auto hors_plan = std::count_if(texte.begin(), texte.begin() + position,
                                         [](char32_t c) { return c >= premier_hors_plan; });
    // One unit per character, plus one for each past the first plane: in a, U+1D11E, b, position 2
    // gives 2 + 1 = 3.
    return static_cast<int>(position + static_cast<std::size_t>(hors_plan));
}

std::size_t Position_du_decalage(std::u32string_view texte, int decalage) {
    std::size_t position = 0;
    for (int unites = 0; position < texte.size(); ++position) {
        unites += texte[position] >= premier_hors_plan ? 2 : 1;
        // Stops at the character whose units go past the offset. In a, U+1D11E, b, offset 2 falls
        // inside the second character (1, then 3 > 2) and gives position 1; offset 3 gives 2. A
        // negative offset gives 0, and one past the end gives the text's length.
        if (unites > decalage) {
            break;
        }
    }
    return position;
}

Changement_texte Comparer(std::u32string_view avant, std::u32string_view apres) {
    const std::size_t plus_court = std::min(avant.size(), apres.size());
    std::size_t prefixe = 0;
    while (prefixe < plus_court && avant[prefixe] == apres[prefixe]) {
        ++prefixe;
    }
    std::size_t suffixe = 0;
    // The suffix may not reach into the prefix, or the lengths below would wrap. From aa to aaa
    // the prefix takes 2, leaving 0 for the suffix: one a is inserted at 2.
    while (suffixe < plus_court - prefixe &&
           avant[avant.size() - 1 - suffixe] == apres[apres.size() - 1 - suffixe]) {
        ++suffixe;
    }
    // The runs are views into the caller's two texts and live no longer than those do.
    return {prefixe, avant.substr(prefixe, avant.size() - prefixe - suffixe),
            apres.substr(prefixe, apres.size() - prefixe - suffixe)};
}

void Annoncer_changements(QWidget& vue, Etat_texte avant, Etat_texte apres) {
    const Changement_texte changement = Comparer(avant.texte, apres.texte);
    // The texts are equal up to this position, so the offset counted in the new one holds for the
    // removal as well.
    const int position = Decalage_utf16(apres.texte, changement.position);
    if (!changement.retire.empty()) {
        QAccessibleTextRemoveEvent evenement(&vue, position, En_unicode(changement.retire));
        QAccessible::updateAccessibility(&evenement);
    }
    if (!changement.insere.empty()) {
        QAccessibleTextInsertEvent evenement(&vue, position, En_unicode(changement.insere));
        QAccessible::updateAccessibility(&evenement);
    }
    const bool texte_change = !changement.retire.empty() || !changement.insere.empty();
    // A changed text reports the caret even at the same index, as when the character after it is
    // deleted.
    if (texte_change || avant.curseur != apres.curseur) {
        QAccessibleTextCursorEvent evenement(&vue, Decalage_utf16(apres.texte, apres.curseur));
        QAccessible::updateAccessibility(&evenement);
    }
}

} // namespace okavire::qt
