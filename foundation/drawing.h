#pragma once
// Painter helpers (outlines, circles, arcs, crosses, polygons, most also with a
// one-pixel shadow), image painters and mouse-button tests. GUI thread only.

#include <QColor>
#include <QImage>
#include <QLine>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <Qt>

class QPainter;
class QPixmap;

namespace GUI {

// Colour of the shadow of the shadowed painter functions.
inline QColor ShadowColor() { return QColor(46, 46, 46); }

bool IsLeftButton(Qt::MouseButton button);
bool IsRightButton(Qt::MouseButton button);
bool IsLeftButtonHeld(Qt::MouseButtons buttons);
bool IsValidPixmap(const QPixmap* pixmap);

void DrawRectOutline(QPainter& painter, const QRect& rect, const QColor& color);
void DrawBevelRect(QPainter& painter, const QRect& rect, const QColor& light, const QColor& dark);
void DrawEllipse(QPainter& painter, const QPoint& centre, int radiusX, int radiusY);
void DrawCircle(QPainter& painter, const QPoint& centre, int radius);
void DrawCircleF(QPainter& painter, const QPointF& centre, float radius);
void DrawArc(QPainter& painter, const QPoint& centre, int radius, int startDeg, int spanDeg);
void DrawArcF(QPainter& painter, const QPointF& centre, float radius, float startDeg, float spanDeg);
void DrawPolygon(QPainter& painter, const QPoint* points, unsigned count);
void DrawCross(QPainter& painter, const QPointF& centre, float size);
void DrawUprightCross(QPainter& painter, const QPointF& centre, float size);

// The shadowed forms draw the figure moved by (1, 1) in the shadow colour
// (pen width 'width' when above 0), then in place with the painter's pen.
void DrawShadowedLine(QPainter& painter, const QLine& line, int width);
void DrawShadowedArc(QPainter& painter, const QPoint& centre, int radius, int startDeg, int spanDeg, int width);
void DrawShadowedArcInRect(QPainter& painter, const QRect& rect, int startDeg, int spanDeg, int width);
void DrawShadowedDiagonalCross(QPainter& painter, const QPointF& centre, float size, int width);
void DrawShadowedCross(QPainter& painter, const QPointF& centre, float size, int width);
void DrawShadowedCircle(QPainter& painter, const QPoint& centre, int radius, int width);

// Saturation at the outer and at the inner radius of a colour wheel.
struct SSaturationPair
{
    float fOuter = 1.0f;
    float fInner = 0.0f;
};

// HSV colour wheel (hue 0 straight up, growing clockwise) into a 32-bit image.
// False for a null image, an image that is not 32 bits a pixel, an outer
// radius of 0 or less, or an inner radius beyond it. A ring of zero width
// (inner radius equal to the outer one) paints no pixel.
bool PaintColorWheel(QImage& image, float margin, float innerRadius, SSaturationPair saturation, float value,
                     bool clear, bool opaque);
// Checkerboard of 'cells' cells along the longer side, each at least 16 pixels;
// cell (0, 0) has the background colour.
bool PaintCheckerboard(QImage& image, int cells, const QColor& background, const QColor& alternate);
// The same, under the name the painter views use.
inline bool DrawCheckerboard(QImage& image, int cells, const QColor& base, const QColor& cell)
{
    return PaintCheckerboard(image, cells, base, cell);
}
// Grey (11 R + 16 G + 5 B) / 32 in place, alpha kept; false only for a null image.
bool ConvertImageToGrey(QImage& image);

} // namespace GUI
