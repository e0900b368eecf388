/*
 * Holds the colour module's fixed values and derives both swatch sizes from one scaled side, so
 * they follow the screen scale together.
 */
#include "foundation/color_module_statics.h"

#include "foundation/screen.h"

namespace ColorModule {

const QColor g_DefaultLayerColor(255, 0, 0, 255);
const QPointF g_NoPosition(-1.0, -1.0);
const QColor g_DrawColors[kDrawColorCount] = {
    QColor(159, 159, 159), QColor(111, 111, 111), QColor(31, 31, 31),
    QColor(63, 63, 63),    QColor(23, 23, 23),    QColor(255, 255, 255),
};
const float g_fPositionThreshold = 0.0f;

QSizeF SwatchSizeF()
{
    const float side = static_cast<float>(GUI::ScaleToScreen(26, 1.0f));
    return QSizeF(1.5f * side, side);
}

QSize SwatchSize()
{
    // A side of 27 gives 40.5 by 27, which the casts cut to 40 by 27.
    const QSizeF s = SwatchSizeF();
    return QSize(static_cast<int>(s.width()), static_cast<int>(s.height()));
}

} // namespace ColorModule
