#include "qt/accessible_vue_texte.h"

#include <algorithm>

#include "core/codage/cp1252.h"
#include "qt/geometrie_texte.h"

namespace okavire::qt {
namespace {

QString En_unicode(std::string_view octets) {
    return QString::fromStdString(Vers_utf8(octets));
}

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
        return static_cast<QAccessibleTextInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(genre);
}

void Accessible_vue_texte::selection(int rang, int* debut, int* fin) const {
    const Zone_texte* zone = Vue().Zone();
    const bool existe = rang == 0 && selectionCount() == 1;
    *debut = existe ? static_cast<int>(zone->Debut_selection()) : 0;
    *fin = existe ? static_cast<int>(zone->Fin_selection()) : 0;
}

int Accessible_vue_texte::selectionCount() const {
    const Zone_texte* zone = Vue().Zone();
    return zone != nullptr && zone->Fin_selection() > zone->Debut_selection() ? 1 : 0;
}

void Accessible_vue_texte::addSelection(int debut, int fin) {
    setSelection(0, debut, fin);
}

void Accessible_vue_texte::removeSelection(int) {
    setCursorPosition(cursorPosition());
}

// A screen reader moves the caret and the selection as a click would: nothing is spoken.
void Accessible_vue_texte::setSelection(int, int debut, int fin) {
    if (Zone_texte* zone = Vue().Zone()) {
        zone->Selectionner(static_cast<std::size_t>(std::max(0, debut)),
                           static_cast<std::size_t>(std::max(0, fin)));
        Vue().update();
    }
}

int Accessible_vue_texte::cursorPosition() const {
    const Zone_texte* zone = Vue().Zone();
    return zone != nullptr ? static_cast<int>(zone->Position_curseur()) : 0;
}

void Accessible_vue_texte::setCursorPosition(int position) {
    if (Zone_texte* zone = Vue().Zone()) {
        zone->Placer_curseur(static_cast<std::size_t>(std::max(0, position)));
        Vue().update();
    }
}

QString Accessible_vue_texte::text(int debut, int fin) const {
    return Texte().mid(debut, fin - debut);
}

int Accessible_vue_texte::characterCount() const {
    const Zone_texte* zone = Vue().Zone();
    return zone != nullptr ? static_cast<int>(zone->Longueur()) : 0;
}

QRect Accessible_vue_texte::characterRect(int position) const {
    const Zone_texte* zone = Vue().Zone();
    if (zone == nullptr || position < 0 || position > characterCount()) {
        return {};
    }
    const QRect cellule =
        Geometrie_texte(*zone, Vue()).Rectangle(static_cast<std::size_t>(position));
    const QRect place = Vue().Vers_vue(cellule);
    return QRect(Vue().mapToGlobal(place.topLeft()), place.size());
}

int Accessible_vue_texte::offsetAtPoint(const QPoint& point) const {
    const Zone_texte* zone = Vue().Zone();
    if (zone == nullptr) {
        return -1;
    }
    return static_cast<int>(
        Geometrie_texte(*zone, Vue())
            .Position_au_point(Vue().Vers_modele(Vue().mapFromGlobal(QPointF(point)))));
}

QString Accessible_vue_texte::attributes(int position, int* debut, int* fin) const {
    *debut = position;
    *fin = position;
    return {};
}

void Installer_accessibilite() {
    QAccessible::removeFactory(Fabrique);
    QAccessible::installFactory(Fabrique);
}

Changement_texte Comparer(std::string_view avant, std::string_view apres) {
    const std::size_t plus_court = std::min(avant.size(), apres.size());
    std::size_t prefixe = 0;
    while (prefixe < plus_court && avant[prefixe] == apres[prefixe]) {
        ++prefixe;
    }
    std::size_t suffixe = 0;
    while (suffixe < plus_court - prefixe &&
           avant[avant.size() - 1 - suffixe] == apres[apres.size() - 1 - suffixe]) {
        ++suffixe;
    }
    return {prefixe, avant.substr(prefixe, avant.size() - prefixe - suffixe),
            apres.substr(prefixe, apres.size() - prefixe - suffixe)};
}

void Annoncer_changements(QWidget& vue, Etat_texte avant, Etat_texte apres) {
    const Changement_texte changement = Comparer(avant.texte, apres.texte);
    const int position = static_cast<int>(changement.position);
    if (!changement.retire.empty()) {
        QAccessibleTextRemoveEvent evenement(&vue, position, En_unicode(changement.retire));
        QAccessible::updateAccessibility(&evenement);
    }
    if (!changement.insere.empty()) {
        QAccessibleTextInsertEvent evenement(&vue, position, En_unicode(changement.insere));
        QAccessible::updateAccessibility(&evenement);
    }
    const bool texte_change = !changement.retire.empty() || !changement.insere.empty();
    if (texte_change || avant.curseur != apres.curseur) {
        QAccessibleTextCursorEvent evenement(&vue, static_cast<int>(apres.curseur));
        QAccessible::updateAccessibility(&evenement);
    }
}

} // namespace okavire::qt
