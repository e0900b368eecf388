#include "gui/widgets/gui_colors.h"

#include <algorithm>

namespace Helper {

QColor MaximizeBrightness(const QColor& color)
{
    QColor result = color;
    // only plain RGB colours are changed (QColor equality includes the colour model)
    if (!color.isValid() || color != color.toRgb())
        return result;
    const double r = color.redF(), g = color.greenF(), b = color.blueF();
    const double largest = std::max({ r, g, b });
    if (largest <= 0.0)
        return result;
    result.setRgbF(float(std::clamp(r / largest, 0.0, 1.0)), float(std::clamp(g / largest, 0.0, 1.0)),
                   float(std::clamp(b / largest, 0.0, 1.0)), color.alphaF());
    return result;
}

} // namespace Helper
