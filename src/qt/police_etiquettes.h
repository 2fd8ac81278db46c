#pragma once

#include <QFont>
#include <QLabel>
#include <vector>

namespace okavire::qt {

// The one size of the labels' font: the largest, from the window's font down in steps of
// `pas_police_points`, at which every label's text fits its box whole, its ending blanks
// included. A font wider than the one the layout was drawn for would cut the help lines
// mid-word at the labels' right edge, and a partially sighted user reads them.
inline constexpr double pas_police_points = 0.25;
inline constexpr double plus_petite_police_points = 4;

// Whether the text fits the label's box in that font, italic as the label is.
bool Tient_dans(const QLabel& label, const QString& texte, QFont police);
// The window's font at the size at which every label's text fits, or the smallest size
// tried, `plus_petite_police_points`.
QFont Police_qui_tient(QFont police, const std::vector<QLabel*>& labels);

} // namespace okavire::qt
