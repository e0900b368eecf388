#include "foundation/selective_painter_statics.h"

namespace SelectivePainter {

const char* const g_MaskFileKeys[kMaskTypeCount] = {
    "StandardMask", "CompositeMask", "TextureMask", "3DMask", "ColorfilterMask", "ColorizeMask",
};

QList<int> g_EnabledSubTypes[kMaskTypeCount];
QList<int> g_AllEnabledSubTypes;

Helper::CARGB32Buffer g_ThumbnailBuffer32;
Helper::CRGB48Buffer g_ThumbnailBuffer48;

} // namespace SelectivePainter
