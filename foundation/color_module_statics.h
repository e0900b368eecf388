#pragma once
// Constants and shared objects of the colour module, built with the static data.

#include "foundation/helper_buffers.h"

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QSize>
#include <QSizeF>

namespace ColorModule {

inline const char* ModuleKey() { return "ColorModule"; }
inline const char* VersionMajorKey() { return "VersionMajor"; }
inline const char* VersionMinorKey() { return "VersionMinor"; }
inline const char* DisplayGroupKey() { return "DisplayControls"; }
// Extension of a saved layer settings file.
inline const char* LayerFileExtension() { return "cml"; }

// Colour a reset colour layer record gets.
extern const QColor g_DefaultLayerColor;
// Value of a reset layer record's two picked positions.
extern const QPointF g_NoPosition;
// Pens and fills of the colour image's painting, in order: greys 159, 111,
// 31, 63, 23 and white.
constexpr int kDrawColorCount = 6;
extern const QColor g_DrawColors[kDrawColorCount];
// Threshold of the colour image's position test.
extern const float g_fPositionThreshold;

// Size of the source and destination colour elements of a layer row:
// 1.5 x ScaleToScreen(26) by ScaleToScreen(26). Rests on the screen class, so
// it is evaluated at each call, after the engine recorded the screen size.
QSizeF SwatchSizeF();
// The same truncated to whole pixels.
QSize SwatchSize();

} // namespace ColorModule
