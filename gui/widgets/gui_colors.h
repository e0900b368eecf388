#pragma once
// Colour helpers of the widget library.

#include <QColor>

namespace Helper {

// An RGB colour scaled so that its largest channel becomes full; hue,
// saturation and alpha stay. Black and non-RGB colours come back unchanged.
QColor MaximizeBrightness(const QColor& color);

} // namespace Helper
