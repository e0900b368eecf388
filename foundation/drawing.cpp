/*
 * Draws outlines, circles, arcs, crosses and polygons through a caller's QPainter, and fills
 * QImages with a colour wheel, a checkerboard or their own grey version. The shadowed functions
 * hand their drawing step to Shadowed, which runs it twice so that the figure covers its own dark
 * copy. Plain figures use whatever pen and brush the painter holds; only the rectangle functions
 * and Shadowed change the pen, and they do so between save and restore. Figures with integer radii
 * get their box from SquareAround. The image painters work on the pixels in place and return false
 * when they refuse an image.
 */
#include "foundation/drawing.h"

#include "foundation/helper_math.h"

#include <QLineF>
#include <QPainter>
#include <QPen>
#include <QPixmap>
#include <QRectF>
#include <algorithm>
#include <cmath>

namespace GUI {

bool IsLeftButton(Qt::MouseButton button)
{
    return button == Qt::LeftButton;
}

bool IsRightButton(Qt::MouseButton button)
{
    return button == Qt::RightButton;
}

// Stays true while further buttons are held too, unlike the two tests above, which compare a
// single button.
bool IsLeftButtonHeld(Qt::MouseButtons buttons)
{
    return buttons.testFlag(Qt::LeftButton);
}

bool IsValidPixmap(const QPixmap* pixmap)
{
    return pixmap != nullptr && !pixmap->isNull();
}

namespace {
// QRect edges are inclusive, so a 1 x 1 rect has right equal to left and passes, while an empty
// QRect() (left 0, right -1) fails.
bool IsValidRect(const QRect& r)
{
    return r.right() >= r.left() && r.bottom() >= r.top();
}

// Both corners belong to the box: x = 10 with rx = 3 spans 7 to 13, a width of 2 * rx + 1 = 7. The
// float circles and arcs use exactly 2 * radius instead.
QRect SquareAround(int x, int y, int rx, int ry)
{
    return QRect(QPoint(x - rx, y - ry), QPoint(x + rx, y + ry));
}

// Runs draw(offset) twice: shadow pen at (1, 1), then the kept pen at (0, 0).
template <typename F>
void Shadowed(QPainter& painter, int width, F draw)
{
    painter.save();
    // The shadow starts as a copy of this pen and so keeps its style and caps; 'width' alters the
    // shadow alone, since the second pass gets the caller's pen back.
    const QPen kept = painter.pen();
    QPen shadow = kept;
    shadow.setColor(ShadowColor());
    if (width > 0)
        shadow.setWidth(width);
    painter.setPen(shadow);
    // The shadow has to come first, or it would lie on top of the figure.
    draw(1);
    painter.setPen(kept);
    draw(0);
    painter.restore();
}
} // namespace

void DrawRectOutline(QPainter& painter, const QRect& rect, const QColor& color)
{
    painter.save();
    if (IsValidRect(rect)) {
        QPen pen(color);
        pen.setWidth(1);
        // A cosmetic pen stays one device pixel wide however the painter is scaled.
        pen.setCosmetic(true);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // An outline drawn with a one-pixel pen covers one column and one row more than the size
        // of its rect. For left 0 and right 9 the shortened rect is 9 wide and the outline fills
        // columns 0 to 9, so it stays inside 'rect'.
        painter.drawRect(QRect(QPoint(rect.left(), rect.top()), QPoint(rect.right() - 1, rect.bottom() - 1)));
    }
    painter.restore();
}

void DrawBevelRect(QPainter& painter, const QRect& rect, const QColor& light, const QColor& dark)
{
    painter.save();
    if (IsValidRect(rect)) {
        painter.setPen(QPen(dark));
        painter.drawLine(QPoint(rect.right(), rect.bottom()), QPoint(rect.right(), rect.top()));
        painter.drawLine(QPoint(rect.right(), rect.bottom()), QPoint(rect.left(), rect.bottom()));
        // The light edges come second and therefore own the two shared corners, top right and
        // bottom left.
        painter.setPen(QPen(light));
        painter.drawLine(QPoint(rect.left(), rect.top()), QPoint(rect.right(), rect.top()));
        painter.drawLine(QPoint(rect.left(), rect.top()), QPoint(rect.left(), rect.bottom()));
    }
    painter.restore();
}

void DrawEllipse(QPainter& painter, const QPoint& centre, int radiusX, int radiusY)
{
    // Without this test a radius of 0 would still give a box one pixel wide.
    if (radiusX > 0 && radiusY > 0)
        painter.drawEllipse(SquareAround(centre.x(), centre.y(), radiusX, radiusY));
}

void DrawCircle(QPainter& painter, const QPoint& centre, int radius)
{
    if (radius > 0)
        painter.drawEllipse(SquareAround(centre.x(), centre.y(), radius, radius));
}

void DrawCircleF(QPainter& painter, const QPointF& centre, float radius)
{
    if (radius > 0.0f)
        painter.drawEllipse(QRectF(centre.x() - radius, centre.y() - radius, 2.0 * radius, 2.0 * radius));
}

void DrawArc(QPainter& painter, const QPoint& centre, int radius, int startDeg, int spanDeg)
{
    if (radius < 1)
        return;
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock: 90 degrees
    // is passed as 1440.
    painter.drawArc(QRectF(SquareAround(centre.x(), centre.y(), radius, radius)), startDeg * 16, spanDeg * 16);
}

void DrawArcF(QPainter& painter, const QPointF& centre, float radius, float startDeg, float spanDeg)
{
    if (radius <= 0.0f)
        return;
    // Scaling before rounding keeps fractions of a degree: 22.5 becomes 360 sixteenths.
    painter.drawArc(QRectF(centre.x() - radius, centre.y() - radius, 2.0 * radius, 2.0 * radius),
                    Helper::Round(startDeg * 16.0f), Helper::Round(spanDeg * 16.0f));
}

void DrawPolygon(QPainter& painter, const QPoint* points, unsigned count)
{
    painter.save();
    // With the odd-even rule, areas that a self-crossing outline encloses twice stay unfilled.
    if (points != nullptr && count != 0)
        painter.drawPolygon(points, static_cast<int>(count), Qt::OddEvenFill);
    painter.restore();
}

void DrawCross(QPainter& painter, const QPointF& centre, float size)
{
    // The centre snaps to a whole pixel but the arms keep their fraction: centre 10.4 and size 5
    // give x = 10, h = 2.5 and a span of 7.5 to 12.5.
    const float x = static_cast<float>(Helper::Round(static_cast<float>(centre.x())));
    const float y = static_cast<float>(Helper::Round(static_cast<float>(centre.y())));
    const float h = size / 2.0f;
    painter.drawLine(QLineF(x - h, y - h, x + h, y + h));
    painter.drawLine(QLineF(x + h, y - h, x - h, y + h));
}

void DrawUprightCross(QPainter& painter, const QPointF& centre, float size)
{
    const float x = static_cast<float>(Helper::Round(static_cast<float>(centre.x())));
    const float y = static_cast<float>(Helper::Round(static_cast<float>(centre.y())));
    const float h = size / 2.0f;
    painter.drawLine(QLineF(x - h, y, x + h, y));
    painter.drawLine(QLineF(x, y + h, x, y - h));
}

void DrawShadowedLine(QPainter& painter, const QLine& line, int width)
{
    Shadowed(painter, width, [&](int d) { painter.drawLine(line.translated(d, d)); });
}

void DrawShadowedArc(QPainter& painter, const QPoint& centre, int radius, int startDeg, int spanDeg, int width)
{
    Shadowed(painter, width, [&](int d) {
        // Shadowed passes only 1 or 0, so the fixed + 1 below equals d. The radius test repeats
        // the one in DrawArc, which this branch does not go through.
        if (d != 0) {
            if (radius > 0)
                painter.drawArc(SquareAround(centre.x() + 1, centre.y() + 1, radius, radius), startDeg * 16,
                                spanDeg * 16);
        } else {
            DrawArc(painter, centre, radius, startDeg, spanDeg);
        }
    });
}

void DrawShadowedArcInRect(QPainter& painter, const QRect& rect, int startDeg, int spanDeg, int width)
{
    Shadowed(painter, width, [&](int d) { painter.drawArc(rect.translated(d, d), startDeg * 16, spanDeg * 16); });
}

void DrawShadowedDiagonalCross(QPainter& painter, const QPointF& centre, float size, int width)
{
    // The offset is added before DrawCross rounds the centre, so 10.4 and 11.4 snap to 10 and 11
    // and the shadow stays one whole pixel away.
    Shadowed(painter, width, [&](int d) { DrawCross(painter, centre + QPointF(d, d), size); });
}

void DrawShadowedCross(QPainter& painter, const QPointF& centre, float size, int width)
{
    Shadowed(painter, width, [&](int d) { DrawUprightCross(painter, centre + QPointF(d, d), size); });
}

void DrawShadowedCircle(QPainter& painter, const QPoint& centre, int radius, int width)
{
    Shadowed(painter, width, [&](int d) {
        if (d != 0) {
            if (radius > 0)
                painter.drawEllipse(SquareAround(centre.x() + 1, centre.y() + 1, radius, radius));
        } else if (radius > 0) {
            painter.drawEllipse(SquareAround(centre.x(), centre.y(), radius, radius));
        }
    });
}

bool PaintColorWheel(QImage& image, float margin, float innerRadius, SSaturationPair saturation, float value,
                     bool clear, bool opaque)
{
    const float r = std::max(innerRadius, 0.0f);
    const float satOuter = std::clamp(saturation.fOuter, 0.0f, 1.0f);
    const float satInner = std::clamp(saturation.fInner, 0.0f, 1.0f);
    const float val = std::clamp(value, 0.0f, 1.0f);
    // The loop below writes QRgb values straight into the scan lines, which needs four bytes a
    // pixel.
    if (image.isNull() || image.depth() != 32)
        return false;

    const int w = image.width();
    const int h = image.height();
    // Half the shorter side less the margin: a 200 x 100 image with margin 4 gives R = 46. A
    // negative margin counts as 0, so it cannot enlarge the wheel.
    const float R = static_cast<float>(Helper::Round(static_cast<float>(std::min(w, h)) / 2.0f))
        - std::max(margin, 0.0f);
    if (R <= 0.0f || r > R)
        return false;
    const int cx = Helper::Round(static_cast<float>(w) / 2.0f);
    const int cy = Helper::Round(static_cast<float>(h) / 2.0f);

    // Clearing comes after the refusals, so a refused image keeps its content. Without 'clear',
    // pixels outside the ring keep their old colour.
    if (clear)
        image.fill(QColor(0, 0, 0, opaque ? 255 : 0));
    // A ring of zero width has no pixels to paint (and no saturation step).
    if (!(R > r))
        return true;

    // The inner saturation may be the larger one, and std::clamp needs its bounds in ascending
    // order.
    const float satLo = std::min(satInner, satOuter);
    const float satHi = std::max(satInner, satOuter);
    const float radToDeg = static_cast<float>(180.0 / M_PI);
    for (int y = 0; y < h; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        const float dy = static_cast<float>(y - cy);
        for (int x = 0; x < w; ++x) {
            // dx is positive to the left of the centre. Together with the 360 - a - 90 below this
            // turns the angle clockwise from the top: a pixel to the right has a = 180 and gets 90
            // degrees, hue 0.25.
            const float dx = static_cast<float>(cx - x);
            const float d = std::sqrt(dx * dx + dy * dy);
            if (d < r || d > R)
                continue;
            // t runs from 0 at the inner to 1 at the outer radius: r = 20, R = 40 and d = 30 give
            // 0.5.
            const float t = std::clamp((d - r) / (R - r), 0.0f, 1.0f);
            const float sat = std::clamp(satInner + (satOuter - satInner) * t, satLo, satHi);
            float a = 0.0f;
            if (std::fabs(dx) > 1e-12f || std::fabs(dy) > 1e-12f)
                a = std::atan2(dy, dx) * radToDeg;
            const float hueAngle = Helper::NormalizeAngle(360.0f - Helper::NormalizeAngle(a) - 90.0f);
            const float hue = std::clamp(hueAngle / 360.0f, 0.0f, 1.0f);
            // Ring pixels get full alpha even if 'opaque' is false; that flag concerns the cleared
            // background.
            line[x] = QColor::fromHsvF(hue, sat, val, 1.0f).rgba();
        }
    }
    return true;
}

bool PaintCheckerboard(QImage& image, int cells, const QColor& background, const QColor& alternate)
{
    if (image.isNull() || cells <= 0 || !background.isValid() || !alternate.isValid())
        return false;
    QPainter painter;
    if (!painter.begin(&image))
        return false;
    // Source mode replaces pixels instead of blending, so translucent colours arrive with their
    // own alpha.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(image.rect(), background);

    const int w = image.width();
    const int h = image.height();
    // A 320 x 100 image with 8 cells gets c = 40. With 64 cells the quotient 5 is raised to 16,
    // and the breaks below end the loops at the image edge.
    const float c = std::max(static_cast<float>(std::max(w, h)) / static_cast<float>(cells), 16.0f);
    for (int i = 0; i < cells; ++i) {
        const float top = static_cast<float>(i) * c;
        if (!(top < static_cast<float>(h)))
            break;
        // Even rows start at column 1 and odd rows at column 0, so 'alternate' fills the cells
        // whose i + j is odd.
        for (int j = (i % 2 == 0) ? 1 : 0; j < cells; j += 2) {
            const float left = static_cast<float>(j) * c;
            if (!(left < static_cast<float>(w)))
                break;
            // The last column and row reach one pixel further, so rounding in c leaves no
            // uncovered strip at the edge.
            const float cw = c + (j == cells - 1 ? 1.0f : 0.0f);
            const float ch = c + (i == cells - 1 ? 1.0f : 0.0f);
            painter.fillRect(QRectF(left, top, cw, ch), alternate);
        }
    }
    painter.end();
    return true;
}

bool ConvertImageToGrey(QImage& image)
{
    if (image.isNull())
        return false;
    // Images of another depth or with padded lines are left unchanged and still count as success.
    if (image.depth() != 32 || image.bytesPerLine() != image.width() * 4)
        return true;
    for (int y = 0; y < image.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = line[x];
            // The weights add up to 32, so white stays 255 and no clamp is needed; pure red gives
            // 2805 / 32 = 87.
            const int g = (11 * qRed(p) + 16 * qGreen(p) + 5 * qBlue(p)) / 32;
            line[x] = qRgba(g, g, g, qAlpha(p));
        }
    }
    return true;
}

} // namespace GUI
