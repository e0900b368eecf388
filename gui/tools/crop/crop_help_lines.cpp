// Composition aids over the crop rectangle: centre mark, centre diagonals,
// section lines and the golden spiral.

#include "gui/tools/crop/crop_label.h"

#include "foundation/drawing.h"
#include "foundation/helper_math.h"
#include "foundation/screen.h"
#include "gui/tools/crop/crop_window.h"

#include <QLineF>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace {

// Drawn wider beneath the white strokes, so the marks stay visible on bright images.
const QColor c_HelpLineShadow(0x2E, 0x2E, 0x2E);

int HelpLineWidth()
{
    return GUI::IsLargeScreen() ? 2 : 1;
}

// Keeps a section line at least a tenth of the side away from either edge.
float ClampSection(float v)
{
    return std::clamp(v, 0.1f, 0.9f);
}

// The line from a to b with 'cut' pixels taken off at b, then at a.
QLineF ShortenedDiagonal(const QPointF& a, const QPointF& b, float cut)
{
    const QLineF full(a, b);
    const qreal length = full.length();
    // A zero length would make the division below fail, so the result is a single point.
    if (length <= 0.0)
        return QLineF(a, a);
    // For a = (0, 0), b = (300, 400) and cut 18, the length is 500 and the unit vector (0.6, 0.8),
    // giving a line from (10.8, 14.4) to (289.2, 385.6). A length below twice the cut would make
    // the ends cross over.
    const QPointF unit = (b - a) / length;
    const QPointF end = b - unit * cut;
    return QLineF(a + unit * cut, end);
}

} // namespace

// Draws the centre aids first, then either section lines or the spiral, all from the window's
// current settings. The early return comes before save(), so save and restore stay paired.
void CCropSelection::PaintHelpLines(QPainter* painter)
{
    if (painter == nullptr || m_pLabel == nullptr || m_pLabel->m_pWindow == nullptr)
        return;
    const SCropData& s = m_pLabel->m_pWindow->m_Settings;
    const int L = m_rectCrop.Left(), T = m_rectCrop.Top(), R = m_rectCrop.Right(), B = m_rectCrop.Bottom();
    const int width = HelpLineWidth();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setBrush(Qt::NoBrush);

    if (s.bCenterMark || s.bCenterCrop) {
        const QPoint centre(Helper::Round(float(L + R) / 2.0f), Helper::Round(float(T + B) / 2.0f));
        const int side = std::min(std::max(0, R - L), std::max(0, B - T));
        // On its own the circle appears at any size; together with help lines it needs a shorter
        // side of at least 120 so it doesn't crowd them.
        if (s.bCenterMark && (s.iHelpLines == 0 || side >= 120)) {
            painter->setPen(QPen(c_HelpLineShadow, 5, Qt::SolidLine));
            GUI::DrawCircle(*painter, centre, 6);
            painter->setPen(QPen(Qt::white, 3, Qt::SolidLine));
            GUI::DrawCircle(*painter, centre, 6);
        }
        // At a side of 120 a half diagonal is about 85 long, so taking 18 off both ends still
        // leaves about 49.
        if (s.bCenterCrop && side >= 120) {
            const QPointF c(centre);
            const QLineF lines[4] = { ShortenedDiagonal(QPointF(L, T), c, 18.0f),
                                      ShortenedDiagonal(QPointF(R, T), c, 18.0f),
                                      ShortenedDiagonal(QPointF(L, B), c, 18.0f),
                                      ShortenedDiagonal(QPointF(R, B), c, 18.0f) };
            // The inner save and restore confine the half opacity to the diagonals; the lines
            // drawn afterwards would otherwise be faded too.
            painter->save();
            painter->setOpacity(0.5);
            painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
            painter->setPen(QPen(c_HelpLineShadow, 3, Qt::SolidLine));
            painter->drawLines(lines, 4);
            painter->setPen(QPen(Qt::white, width, Qt::SolidLine));
            painter->drawLines(lines, 4);
            painter->restore();
        }
    }

    if (s.iHelpLines == 1 && s.fHelpLineRatio > 0.0f) {
        // The two positions mirror each other: 0.38196602 gives about 0.382 and 0.618, so a width
        // of 1000 puts lines at L + 382 and L + 618.
        const float b = ClampSection(s.fHelpLineRatio), c = ClampSection(1.0f - s.fHelpLineRatio);
        const int W = std::max(0, R - L), H = std::max(0, B - T);
        painter->setPen(QPen(Qt::lightGray, width, Qt::DashLine));
        for (const float f : { b, c }) {
            const int x = L + Helper::Round(float(W) * f);
            GUI::DrawShadowedLine(*painter, QLine(x, T, x, B), width);
        }
        for (const float f : { b, c }) {
            const int y = T + Helper::Round(float(H) * f);
            GUI::DrawShadowedLine(*painter, QLine(L, y, R, y), width);
        }
    } else if (s.iHelpLines == 2 && R - L > 0 && B - T > 0) {
        // The orientation has a dead band around the square so that it doesn't flicker while the
        // rectangle is resized. At x = 0.97 a stored 0 stays 0 and a stored 1 stays 1; only below
        // 0.95 or above 1.05 does it change. Any other stored value is decided afresh at 1.0.
        const float x = float(R - L) / float(B - T);
        if (m_iSpiralOrientation == 0)
            m_iSpiralOrientation = x >= 0.95f ? 0 : 1;
        else if (m_iSpiralOrientation == 1)
            m_iSpiralOrientation = x > 1.05f ? 0 : 1;
        else
            m_iSpiralOrientation = x >= 1.0f ? 0 : 1;
        // DrawRectEdges skips coordinates found in these lists, so leftovers from the previous
        // paint would suppress edges in this one.
        m_vecDrawnX.clear();
        m_vecDrawnY.clear();
        PaintSpiralStep(painter, m_iSpiralOrientation, QRect(QPoint(L, T), QPoint(R, B)), 0);
    }
    painter->restore();
}

// Splits the rectangle into P, which gets a quarter arc, and Q, which goes to the next call with
// the following type. Types 0 to 3 place P left, top, right and bottom, so the spiral turns
// inwards; a flip swaps the sides along its axis.
void CCropSelection::PaintSpiralStep(QPainter* painter, int type, const QRect& rect, int depth)
{
    if (painter == nullptr || m_pLabel == nullptr || m_pLabel->m_pWindow == nullptr)
        return;
    const SCropData& s = m_pLabel->m_pWindow->m_Settings;
    const int left = rect.left(), top = rect.top(), right = rect.right(), bottom = rect.bottom();
    const float d = s.fHelpLineRatio;
    // Recursion ends when the shorter side falls below 5 pixels. The depth limit covers ratios
    // that leave Q large and shrink it slowly.
    if (right < left || bottom < top || d <= 0.0f || depth >= 32 ||
        std::min(right - left + 1, bottom - top + 1) < 5)
        return;
    const float e = ClampSection(d), f = ClampSection(1.0f - d);
    const bool fx = s.bHelpLineFlipX, fy = s.bHelpLineFlipY;
    QRect P, Q;
    if (type == 0 || type == 2) {
        // P gets the share f of the width whichever side it is on. With a ratio of 0.38196602 and
        // columns 0 to 1000, type 0 cuts at 618 and P is 0..618; with fx it cuts at 382 and P is
        // 382..1000.
        const float phi = type == 0 ? (fx ? e : f) : (fx ? f : e);
        const int x = std::clamp(left + Helper::Round(float(std::max(0, right - left)) * phi), left, right);
        // Both parts include column x, so they share one dividing line.
        const QRect leftPart(QPoint(left, top), QPoint(x, bottom)), rightPart(QPoint(x, top), QPoint(right, bottom));
        const bool squareLeft = (type == 0) != fx;
        P = squareLeft ? leftPart : rightPart;
        Q = squareLeft ? rightPart : leftPart;
    } else {
        const float phi = type == 1 ? (fy ? e : f) : (fy ? f : e);
        const int y = std::clamp(top + Helper::Round(float(std::max(0, bottom - top)) * phi), top, bottom);
        const QRect topPart(QPoint(left, top), QPoint(right, y)), bottomPart(QPoint(left, y), QPoint(right, bottom));
        const bool squareTop = (type == 1) != fy;
        P = squareTop ? topPart : bottomPart;
        Q = squareTop ? bottomPart : topPart;
    }
    if (P.right() < P.left() || P.bottom() < P.top())
        return;
    DrawRectEdges(painter, Q);
    DrawRectEdges(painter, P);

    // Mirrors the arc's corner to match the flips: fx swaps left and right, fy swaps top and
    // bottom, and both together give the opposite corner. The step's sign depends on the type,
    // since corners are numbered clockwise from top left.
    int g = 0;
    if (fx && fy)
        g = 2;
    else if (fx)
        g = (type == 0 || type == 2) ? 1 : -1;
    else if (fy)
        g = (type == 0 || type == 2) ? -1 : 1;
    // Type 0 with only fy gives -1, which wraps to 3, the bottom left corner; the result must be a
    // valid index for both tables below.
    const int q = Helper::WrapToRange(type + g, 0, 3);
    const int w = P.right() - P.left() + 1, h = P.bottom() - P.top() + 1;
    static const int c_Offset[4][2] = { { 0, 0 }, { -1, 0 }, { -1, -1 }, { 0, -1 } };
    static const int c_Start[4] = { 90, 0, 270, 180 };
    // The ellipse is about twice the size of P and shifted so that P covers just the quadrant
    // being drawn. For q = 0 and P columns 0..618, w is 619 and the ellipse spans 0..1236, with
    // its centre on the cut at 618. Offsets and start angles must be changed together.
    const QRect ellipse(P.left() + c_Offset[q][0] * w, P.top() + c_Offset[q][1] * h, 2 * w - 1, 2 * h - 1);
    const int width = HelpLineWidth();
    painter->setPen(QPen(Qt::lightGray, width, Qt::DashLine));
    GUI::DrawShadowedArcInRect(*painter, ellipse, c_Start[q], 90, width);

    PaintSpiralStep(painter, Helper::WrapToRange(type + 1, 0, 3), Q, depth + 1);
}

// Draws an edge only if its row or column hasn't been used in this paint, as overlapping dotted
// lines would fill each other's gaps. The match ignores the span: once Q has drawn part of a row,
// P's edge on that row is left out, so the order of the calls matters.
void CCropSelection::DrawRectEdges(QPainter* painter, const QRect& rect)
{
    const int l = rect.left(), t = rect.top(), r = rect.right(), b = rect.bottom();
    painter->setPen(QPen(Qt::gray, HelpLineWidth(), Qt::DotLine));
    if (!m_vecDrawnY.contains(t)) {
        painter->drawLine(l, t, r, t);
        m_vecDrawnY.append(t);
    }
    if (!m_vecDrawnX.contains(r)) {
        painter->drawLine(r, t, r, b);
        m_vecDrawnX.append(r);
    }
    if (!m_vecDrawnY.contains(b)) {
        painter->drawLine(r, b, l, b);
        m_vecDrawnY.append(b);
    }
    if (!m_vecDrawnX.contains(l)) {
        painter->drawLine(l, b, l, t);
        m_vecDrawnX.append(l);
    }
}
