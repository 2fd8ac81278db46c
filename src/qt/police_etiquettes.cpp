/*
 * Finds the labels' common font size by trying smaller and smaller sizes against each label's
 * current text and inner box, width and height alike.
 */
#include "qt/police_etiquettes.h"

#include <QFontMetrics>
#include <algorithm>

namespace okavire::qt {

bool Tient_dans(const QLabel& label, const QString& texte, QFont police) {
    police.setItalic(label.font().italic());
    const QFontMetrics mesure(police);
    const QRect boite = label.contentsRect();
    return mesure.horizontalAdvance(texte) <= boite.width() && mesure.height() <= boite.height();
}

QFont Police_qui_tient(QFont police, const std::vector<QLabel*>& labels) {
    const auto tout_tient = [&labels](const QFont& essai) {
        return std::ranges::all_of(labels, [&essai](const QLabel* label) {
            return Tient_dans(*label, label->text(), essai);
        });
    };
    // Tests the next size before stepping to it: 4.25 may go down to 4, but 4 stays, whether or
    // not the texts fit there.
    while (police.pointSizeF() - pas_police_points >= plus_petite_police_points &&
           !tout_tient(police)) {
        police.setPointSizeF(police.pointSizeF() - pas_police_points);
    }
    return police;
}

} // namespace okavire::qt
