// The crop rectangle: set-up, drag ranges, mouse and keyboard moves, painting.

#include "gui/tools/crop/crop_label.h"

#include "engine/display/mp_render.h"
#include "engine/runtime/mp_settings.h"
#include "foundation/drawing.h"
#include "foundation/helper_math.h"
#include "foundation/screen.h"
#include "gui/tools/crop_subtitle.h"
#include "gui/tools/crop/crop_window.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace {

// Edge masks in handle order, built from the bits of SCropHandle::EEdge: 3 is left plus top for
// the top-left corner, 12 is right plus bottom, 16 is the move handle. DragTo decides from these
// bits which edges follow the pointer, so the table and the handle order must change together.
constexpr int c_Edges[CCropSelection::eHANDLE_COUNT] = { 3, 6, 12, 9, 2, 8, 1, 4, 16 };

// v clamped into [a, b], the bounds in either order.
int ClampEither(int v, int a, int b)
{
    // std::clamp is undefined when its lower bound exceeds the upper one, and that does occur:
    // with a centred crop around 790, an image edge at 805 and a minimum side of 40, DragRanges
    // lets the left edge run from 775 to 770.
    const int lo = std::min(a, b), hi = std::max(a, b);
    return std::clamp(v, lo, hi);
}

float ClampEitherF(float v, float a, float b)
{
    const float lo = std::min(a, b), hi = std::max(a, b);
    return std::clamp(v, lo, hi);
}

// Pixels of the image on a 9 x 9 grid hashed: catches a rewrite in place
// of the shown image without reading all of it.
quint64 CropImageSample(const unsigned short* image, int w, int h)
{
    // Needs w and h of at least 1, which UpdateLayers checks first; with 0 the subtraction would
    // wrap round to a huge offset. The grid includes the first and last row and column. A change
    // that falls between the sampled pixels goes unnoticed, and DropLayers covers that case.
    quint64 hash = 1469598103934665603ull;
    for (int j = 0; j < 9; ++j) {
        const size_t y = size_t(j) * size_t(h - 1) / 8;
        for (int i = 0; i < 9; ++i) {
            const unsigned short* p = image + (y * size_t(w) + size_t(i) * size_t(w - 1) / 8) * 3;
            for (int c = 0; c < 3; ++c)
                hash = (hash ^ p[c]) * 1099511628211ull;
        }
    }
    return hash;
}

QColor OverlayColour(unsigned int argb)
{
    // fromRgba keeps the alpha of the value, while the QColor constructor that takes a QRgb would
    // make the colour opaque.
    return QColor::fromRgba(argb);
}

} // namespace

// The handles are owned here and have to exist before Reset runs, because Reset writes to each of
// them. Their edge masks are set once and survive every later Reset.
CCropSelection::CCropSelection(CCropLabel* label)
    : m_pLabel(label)
{
    for (int i = 0; i < eHANDLE_COUNT; ++i) {
        m_pHandles[i] = new SCropHandle;
        m_pHandles[i]->m_pOwner = this;
        m_pHandles[i]->m_iEdges = c_Edges[i];
    }
    Reset();
}

CCropSelection::~CCropSelection()
{
    for (SCropHandle* h : m_pHandles)
        delete h;
}

int CCropSelection::HandleUnit() const
{
    return m_pLabel && m_pLabel->m_pWindow ? m_pLabel->m_pWindow->m_iHandleSize : 3;
}

// A ratio of zero or less means a free rectangle; callers test for that and not for exactly -1.
float CCropSelection::Ratio() const
{
    return m_pLabel && m_pLabel->m_pWindow ? m_pLabel->m_pWindow->m_Settings.fAspectRatio : -1.0f;
}

bool CCropSelection::CenterCrop() const
{
    return m_pLabel && m_pLabel->m_pWindow && m_pLabel->m_pWindow->m_Settings.bCenterCrop;
}

// Emptying m_rectImage is what lets the next SetImageRect take effect. m_bEnabled is left alone,
// since it depends on the image size and is set by CCropWindow::Reset.
void CCropSelection::Reset()
{
    m_fMinRatio = m_fMaxRatio = 1.0f;
    m_iSpiralOrientation = -1;
    for (Helper::CClampedRect* r : { &m_rectImage, &m_rectInitial, &m_rectCrop })
        r->Set(0, 0, 0, 0);
    m_vecDrawnX.clear();
    m_vecDrawnY.clear();
    for (SCropHandle* h : m_pHandles) {
        h->m_bEnabled = false;
        h->Clear();
        h->m_Position = QPoint();
    }
}

void CCropSelection::SetImageRect(const Helper::CClampedRect& area)
{
    // Every refresh arrives here through SetImageArea, also during a drag. Without this return
    // each pointer move would put the crop back to its initial rectangle.
    if (!m_rectImage.IsEmpty())
        return;
    m_rectImage = area;
    // The area ends one past its last pixel, the selection works with inclusive edges: an area
    // from 6 to 806 becomes 6 to 805.
    m_rectImage.SetRight(area.Right() - 1);
    m_rectImage.SetBottom(area.Bottom() - 1);
    m_rectImage.LimitRangesToValues();
    m_rectInitial = InitialRect(m_rectImage);
    m_rectCrop = m_rectInitial;
    // The narrowest ratio is the smallest side at full height, the widest is full width at the
    // smallest side. With a handle unit of 3 the side is 40, so an 800 x 600 area gives about
    // 0.067 and 20.
    const float m = float(MinimumSide());
    const float w = float(std::max(0, area.Width())), h = float(std::max(0, area.Height()));
    m_fMinRatio = m / h;
    m_fMaxRatio = w / m;
}

// Gives the largest rectangle of the set ratio, centred in the image. For 800 x 600 and ratio 1
// the height limits: 600 x 600 with 100 pixels left over on either side. For ratio 2 the width
// limits: 800 x 400 with 100 above and below.
Helper::CClampedRect CCropSelection::InitialRect(const Helper::CClampedRect& image) const
{
    const float r = Ratio();
    if (r <= 0.0f || image.IsEmpty())
        return image;
    const float w = float(image.Width()), h = float(image.Height());
    float c = w, d = w / r;
    if (r <= w / h) {
        c = h * r;
        d = h;
    }
    const float e = std::max(0.0f, (w - c) / 2.0f), f = std::max(0.0f, (h - d) / 2.0f);
    Helper::CClampedRect out = image;
    out.Set(Helper::Round(float(image.Left()) + e), Helper::Round(float(image.Top()) + f),
            Helper::Round(float(image.Left()) + c + e), Helper::Round(float(image.Top()) + d + f));
    return out;
}

// Has to run after each change of the crop. DragTo measures a move from the move handle's stored
// position, so a stale position would add the same distance again at the next mouse event.
void CCropSelection::UpdateHandles()
{
    if (m_rectImage.IsEmpty())
        return;
    const int l = m_rectCrop.Left(), t = m_rectCrop.Top(), r = m_rectCrop.Right(), b = m_rectCrop.Bottom();
    const QPoint positions[eHANDLE_COUNT] = { { l, t }, { r, t }, { r, b }, { l, b }, { (l + r) / 2, t },
                                              { (l + r) / 2, b }, { l, (t + b) / 2 }, { r, (t + b) / 2 },
                                              { (l + r) / 2, (t + b) / 2 } };
    // With a unit of 3 the minimum is 40: a free crop 100 wide and 30 high keeps its left, right
    // and move handles but loses the corners, top and bottom. A fixed ratio switches the corners
    // off whatever the size.
    const int m = MinimumSide();
    const bool wide = r - l >= m, high = b - t >= m, free = Ratio() <= 0.0f;
    // A picture too small to crop offers no handle.
    const bool enabled[eHANDLE_COUNT] = { free && wide && high, free && wide && high, free && wide && high,
                                          free && wide && high, high, high, wide, wide, true };
    for (int i = 0; i < eHANDLE_COUNT; ++i) {
        m_pHandles[i]->m_Position = positions[i];
        m_pHandles[i]->m_bEnabled = m_bEnabled && enabled[i];
    }
}

bool CCropSelection::HasCrop() const
{
    if (m_rectImage.IsEmpty())
        return false;
    // For the image's own ratio "uncropped" means the initial rectangle, which went through
    // rounding and may differ from the image rectangle by a pixel. For other fixed ratios the
    // untouched initial rectangle already counts as a crop, such as a square in an 800 x 600
    // image.
    const bool own = m_pLabel && m_pLabel->m_pWindow &&
                     m_pLabel->m_pWindow->m_Settings.aspectRatio.eRatio == CAspectRatio::eIMAGE;
    return !m_rectCrop.SameValues(own ? m_rectInitial : m_rectImage);
}

// False while nothing is cropped, so a full-size rectangle can be neither grabbed for moving nor
// reset by a double click.
bool CCropSelection::Contains(const QPoint& p) const
{
    return HasCrop() && p.x() >= m_rectCrop.Left() && p.x() <= m_rectCrop.Right() && p.y() >= m_rectCrop.Top() &&
           p.y() <= m_rectCrop.Bottom();
}

Helper::CClampedRectF CCropSelection::GetRelativeRect() const
{
    Helper::CClampedRectF rel;
    rel.Set(0.0f, 0.0f, 1.0f, 1.0f);
    // This also keeps the divisions below away from an empty image rectangle, for which HasCrop is
    // false. With the image at 6, a width of 800 and the crop's left edge at 206, the result is
    // 200 / 800 = 0.25.
    if (!HasCrop())
        return rel;
    const float w = float(m_rectImage.Width()), h = float(m_rectImage.Height());
    const int il = m_rectImage.Left(), it = m_rectImage.Top();
    rel.Set(float(std::max(0, m_rectCrop.Left() - il)) / w, float(std::max(0, m_rectCrop.Top() - it)) / h,
            float(std::max(0, m_rectCrop.Right() - il)) / w, float(std::max(0, m_rectCrop.Bottom() - it)) / h);
    return rel;
}

// The inverse of GetRelativeRect. Without an image rectangle there is nothing to scale by, so the
// call is dropped and a later SetImageRect places the initial rectangle.
void CCropSelection::SetRelativeRect(const Helper::CClampedRectF& rel)
{
    if (m_rectImage.IsEmpty())
        return;
    const float w = float(m_rectImage.Width()), h = float(m_rectImage.Height());
    const int il = m_rectImage.Left(), it = m_rectImage.Top();
    m_rectCrop.Set(il + Helper::Round(w * rel.Left()), it + Helper::Round(h * rel.Top()),
                   il + Helper::Round(w * rel.Right()), it + Helper::Round(h * rel.Bottom()));
}

void CCropSelection::MoveBy(const QPoint& delta)
{
    const int l = m_rectCrop.Left(), t = m_rectCrop.Top(), r = m_rectCrop.Right(), b = m_rectCrop.Bottom();
    if (delta.isNull() || r - l < 1 || b - t < 1 || m_rectImage.IsEmpty())
        return;
    const int il = m_rectImage.Left(), it = m_rectImage.Top(), ir = m_rectImage.Right(), ib = m_rectImage.Bottom();
    // Both edges of an axis shift together. Where one passes the image border, its partner is
    // recomputed from the old size, so a move never shrinks the crop: 10..110 moved by -10 against
    // a border at 6 ends as 6..106.
    int nl = l + delta.x(), nr = r + delta.x(), nt = t + delta.y(), nb = b + delta.y();
    if (nl < il) {
        nl = il;
        nr = il + (r - l);
    }
    if (nt < it) {
        nt = it;
        nb = it + (b - t);
    }
    if (nr > ir) {
        nr = ir;
        nl = ir - (r - l);
    }
    if (nb > ib) {
        nb = ib;
        nt = ib - (b - t);
    }
    m_rectCrop.Set(nl, nt, nr, nb);
}

// Finds the interval each edge may take while the others stay put, or while the opposite edge
// mirrors it in centred mode. DragTo clamps to these intervals, both the dragged edge and the
// edges derived from it.
CCropSelection::SRanges CCropSelection::DragRanges() const
{
    const int l = m_rectCrop.Left(), t = m_rectCrop.Top(), r = m_rectCrop.Right(), b = m_rectCrop.Bottom();
    const int il = m_rectImage.Left(), it = m_rectImage.Top(), ir = m_rectImage.Right(), ib = m_rectImage.Bottom();
    const int cx = (l + r) / 2, cy = (t + b) / 2;
    const float m = float(MinimumSide());
    SRanges g{};
    if (!CenterCrop()) {
        // With edges at 100 and 300 and a minimum side of 40, the left edge may go up to 260 and
        // the right edge down to 140.
        g.left = { il, Helper::Round(float(r) - m) };
        g.right = { Helper::Round(float(l) + m), ir };
        g.top = { it, Helper::Round(float(b) - m) };
        g.bottom = { Helper::Round(float(t) + m), ib };
    } else {
        // An edge may go no further than its mirror image allows. With the image from 6 to 805 and
        // the centre at 300, the right edge stops at 2 * 300 - 6 = 594, because the left one has
        // reached 6 by then.
        g.left = { 2 * cx - ir, Helper::Round(float(cx) - m / 2.0f) };
        g.right = { Helper::Round(float(cx) + m / 2.0f), 2 * cx - il };
        g.top = { 2 * cy - ib, Helper::Round(float(cy) - m / 2.0f) };
        g.bottom = { Helper::Round(float(cy) + m / 2.0f), 2 * cy - it };
    }
    const auto intoPicture = [&] {
        for (SRange* x : { &g.left, &g.right }) {
            x->lo = ClampEither(x->lo, il, ir);
            x->hi = ClampEither(x->hi, il, ir);
        }
        for (SRange* y : { &g.top, &g.bottom }) {
            y->lo = ClampEither(y->lo, it, ib);
            y->hi = ClampEither(y->hi, it, ib);
        }
    };
    intoPicture();
    const float ratio = Ratio();
    if (CenterCrop() && ratio > 0.0f) {
        // Centred with a fixed ratio, both axes must reach their limits together, so the smaller
        // minimum is raised and the larger maximum lowered. Minimums of 40 x 40 at ratio 2 become
        // 80 x 40. The four spans are read before any change, so a corrected axis does not trigger
        // the opposite correction.
        const float minH = float(g.bottom.lo - g.top.hi), minW = float(g.right.lo - g.left.hi);
        const float maxH = float(g.bottom.hi - g.top.lo), maxW = float(g.right.hi - g.left.lo);
        if (minH > minW / ratio) {
            g.right.lo = Helper::Round(float(cx) + minH * ratio / 2.0f);
            g.left.hi = Helper::Round(float(cx) - minH * ratio / 2.0f);
        }
        if (maxH < maxW / ratio) {
            g.right.hi = Helper::Round(float(cx) + maxH * ratio / 2.0f);
            g.left.lo = Helper::Round(float(cx) - maxH * ratio / 2.0f);
        }
        if (minH < minW / ratio) {
            g.bottom.lo = Helper::Round(float(cy) + minW / (2.0f * ratio));
            g.top.hi = Helper::Round(float(cy) - minW / (2.0f * ratio));
        }
        if (maxH > maxW / ratio) {
            g.bottom.hi = Helper::Round(float(cy) + maxW / (2.0f * ratio));
            g.top.lo = Helper::Round(float(cy) - maxW / (2.0f * ratio));
        }
        // The raised minimums can reach past the border when the centre lies close to it, so the
        // ranges are clamped once more.
        intoPicture();
    }
    return g;
}

void CCropSelection::UpdateHover(const QPoint& pos, Qt::MouseButtons buttons)
{
    const float reach = float(3 * HandleUnit());
    for (int i = 0; i < eHANDLE_COUNT; ++i) {
        SCropHandle* h = m_pHandles[i];
        // While a button is held the hover flags stay as they were, so a drag passing over other
        // handles does not light them up.
        if (!h->m_bEnabled || h->m_bDragging || buttons != Qt::NoButton)
            continue;
        // The move handle reacts to the whole crop area, not to its centre point. It can therefore
        // be hovered together with an edge handle.
        if (i == eMOVE_HANDLE) {
            h->m_bHover = Contains(pos);
        } else {
            const QPoint d = pos - h->m_Position;
            h->m_bHover = std::sqrt(float(d.x()) * float(d.x()) + float(d.y()) * float(d.y())) <= reach;
        }
    }
}

void CCropSelection::MousePress(QMouseEvent* event)
{
    if (m_rectImage.IsEmpty() || event->button() != Qt::LeftButton)
        return;
    const QPoint pos = event->position().toPoint();
    // A press relies on the hover flags left by earlier mouse moves and may mark several handles
    // at once. The offset keeps the grip: pressed at 103 on a handle at 100, a pointer at 150 puts
    // the edge at 147.
    for (SCropHandle* h : m_pHandles)
        if (h->m_bEnabled && h->m_bHover) {
            h->m_bDragging = true;
            h->m_DragOffset = pos - h->m_Position;
        }
}

void CCropSelection::MouseMove(QMouseEvent* event)
{
    if (m_rectImage.IsEmpty())
        return;
    const QPoint pos = event->position().toPoint();
    int active = -1;
    // The lowest index wins when several handles were pressed. Corners therefore go before sides,
    // and the move handle, being last, acts when no edge was gripped.
    for (int i = 0; i < eHANDLE_COUNT && active < 0; ++i)
        if (m_pHandles[i]->m_bEnabled && m_pHandles[i]->m_bDragging)
            active = i;
    if (active < 0) {
        UpdateHover(pos, event->buttons());
        return;
    }
    DragTo(active, pos);
}

void CCropSelection::DragTo(int active, const QPoint& pointer)
{
    const SCropHandle* h = m_pHandles[active];
    const QPoint p = Helper::ClampPoint(pointer - h->m_DragOffset, QPoint(m_rectImage.Left(), m_rectImage.Top()),
                                        QPoint(m_rectImage.Right(), m_rectImage.Bottom()));
    if (active == eMOVE_HANDLE) {
        MoveBy(p - h->m_Position);
        return;
    }
    const SRanges g = DragRanges();
    const int l = m_rectCrop.Left(), t = m_rectCrop.Top(), r = m_rectCrop.Right(), b = m_rectCrop.Bottom();
    const int il = m_rectImage.Left(), it = m_rectImage.Top(), ir = m_rectImage.Right(), ib = m_rectImage.Bottom();
    const int cx = (l + r) / 2, cy = (t + b) / 2;
    const bool centre = CenterCrop();
    const float ratio = Ratio();
    const int edges = h->m_iEdges;
    const bool corner = edges == 3 || edges == 6 || edges == 12 || edges == 9;
    int nl = l, nt = t, nr = r, nb = b;
    // A corner with a fixed ratio leaves the edges as they are; UpdateHandles does not enable such
    // handles. In centred mode the opposite edge is mirrored about the old centre: with the centre
    // at 200, a left edge at 120 puts the right one at 280.
    if (ratio <= 0.0f || !corner) {
        if (edges & SCropHandle::eLEFT) {
            nl = ClampEither(p.x(), g.left.lo, g.left.hi);
            if (centre)
                nr = ClampEither(2 * cx - nl, g.right.lo, g.right.hi);
        }
        if (edges & SCropHandle::eTOP) {
            nt = ClampEither(p.y(), g.top.lo, g.top.hi);
            if (centre)
                nb = ClampEither(2 * cy - nt, g.bottom.lo, g.bottom.hi);
        }
        if (edges & SCropHandle::eRIGHT) {
            nr = ClampEither(p.x(), g.right.lo, g.right.hi);
            if (centre)
                nl = ClampEither(2 * cx - nr, g.left.lo, g.left.hi);
        }
        if (edges & SCropHandle::eBOTTOM) {
            nb = ClampEither(p.y(), g.bottom.lo, g.bottom.hi);
            if (centre)
                nt = ClampEither(2 * cy - nb, g.top.lo, g.top.hi);
        }
    }
    // A side handle under a fixed ratio also resizes the other axis, evenly about its centre.
    // Dragging left or right to a width of 200 at ratio 2 gives a half height of 50, so top and
    // bottom land 50 pixels from cy. The half is bounded by half the minimum side and the distance
    // to the nearer border.
    if (ratio > 0.0f && !corner) {
        const float halfMin = float(MinimumSide()) / 2.0f;
        if (edges & (SCropHandle::eLEFT | SCropHandle::eRIGHT)) {
            const float width = float(nr - nl + 1);
            const float reach = float(std::min(std::abs(cy - it), std::abs(ib - cy)));
            const float half = ClampEitherF(width / (2.0f * ratio), halfMin, reach);
            nt = Helper::Round(float(cy) - half);
            nb = Helper::Round(float(cy) + half);
            if (!centre) {
                if (edges & SCropHandle::eLEFT)
                    nl = Helper::Round(float(nr) - float(b - t + 1) * ratio);
                else
                    nr = Helper::Round(float(nl) + float(b - t + 1) * ratio);
            }
        } else {
            const float height = float(nb - nt + 1);
            const float reach = float(std::min(std::abs(cx - il), std::abs(ir - cx)));
            const float half = ClampEitherF(float(Helper::Round(height * ratio / 2.0f)), halfMin, reach);
            nl = Helper::Round(float(cx) - half);
            nr = Helper::Round(float(cx) + half);
            if (!centre) {
                if (edges & SCropHandle::eTOP)
                    nt = Helper::Round(float(nb) - float(r - l + 1) / ratio);
                else
                    nb = Helper::Round(float(nt) + float(r - l + 1) / ratio);
            }
        }
    }
    // Edges derived by mirroring or from the ratio have not all been checked yet, so the four are
    // clamped to their ranges before they are stored.
    m_rectCrop.SetLeft(ClampEither(nl, g.left.lo, g.left.hi));
    m_rectCrop.SetTop(ClampEither(nt, g.top.lo, g.top.hi));
    m_rectCrop.SetRight(ClampEither(nr, g.right.lo, g.right.hi));
    m_rectCrop.SetBottom(ClampEither(nb, g.bottom.lo, g.bottom.hi));
}

void CCropSelection::MouseRelease(QMouseEvent* event)
{
    if (m_rectImage.IsEmpty())
        return;
    for (SCropHandle* h : m_pHandles)
        if (h->m_bEnabled && event->button() == Qt::LeftButton)
            h->Clear();
    // Clear has also wiped the hover flag. It is worked out again from the pointer, otherwise the
    // handle just released would look idle and ignore a new press until the mouse moved.
    if (event->buttons() == Qt::NoButton)
        UpdateHover(event->position().toPoint(), Qt::NoButton);
}

void CCropSelection::Leave()
{
    if (m_rectImage.IsEmpty())
        return;
    for (SCropHandle* h : m_pHandles)
        if (h->m_bEnabled)
            h->Clear();
}

void CCropSelection::Paint(QPainter* painter)
{
    if (m_rectImage.IsEmpty())
        return;
    const int l = m_rectCrop.Left(), t = m_rectCrop.Top(), r = m_rectCrop.Right(), b = m_rectCrop.Bottom();
    QPen outline(OverlayColour(MP_GetOverlayColor(1)));
    outline.setWidth(GUI::IsLargeScreen() ? 2 : 1);
    outline.setStyle(Qt::DashDotLine);
    painter->setPen(outline);
    painter->drawLine(l, t, r, t);
    painter->drawLine(r, t, r, b);
    painter->drawLine(r, b, l, b);
    painter->drawLine(l, b, l, t);
    PaintHelpLines(painter);

    // During a drag the outline and help lines are drawn without handles, which would cover the
    // edge being placed.
    for (const SCropHandle* h : m_pHandles)
        if (h->m_bEnabled && h->m_bDragging)
            return;
    const int u = HandleUnit();
    // The L shape of the top-left corner, its arms pointing right and down; the other corners
    // mirror it by sign. With a unit of 3 it spans -3 to 9 on both axes, with 2 pixel bevels.
    const QPoint corner[11] = { { 2 - u, -u }, { 3 * u - 2, -u }, { 3 * u, 2 - u }, { 3 * u, u - 2 },
                                { 3 * u - 2, u }, { u, u }, { u, 3 * u - 2 }, { u - 2, 3 * u },
                                { 2 - u, 3 * u }, { -u, 3 * u - 2 }, { -u, 2 - u } };
    const QPoint bar[8] = { { -3 * u, 2 - u }, { 2 - 3 * u, -u }, { 3 * u - 2, -u }, { 3 * u, 2 - u },
                            { 3 * u, u - 2 }, { 3 * u - 2, u }, { 2 - 3 * u, u }, { -3 * u, u - 2 } };
    // Stops before the move handle, which has no shape of its own. Left and right handles, index 6
    // and 7, use the horizontal bar with x and y swapped.
    for (int i = 0; i < eMOVE_HANDLE; ++i) {
        const SCropHandle* h = m_pHandles[i];
        if (!h->m_bEnabled)
            continue;
        QPen pen(QColor(h->m_bHover ? 64 : 32, h->m_bHover ? 64 : 32, h->m_bHover ? 64 : 32));
        pen.setWidth(1);
        painter->setPen(pen);
        const int fill = h->m_bHover ? 255 : 160;
        painter->setBrush(QColor(fill, fill, fill));
        QPoint points[11];
        unsigned count = 0;
        if (i < 4) {
            const int sx = (i == 1 || i == 2) ? -1 : 1, sy = (i == 2 || i == 3) ? -1 : 1;
            for (const QPoint& c : corner)
                points[count++] = h->m_Position + QPoint(sx * c.x(), sy * c.y());
        } else {
            const bool upright = i >= 6;
            for (const QPoint& c : bar)
                points[count++] = h->m_Position + (upright ? QPoint(c.y(), c.x()) : c);
        }
        GUI::DrawPolygon(*painter, points, count);
    }
    painter->setBrush(Qt::NoBrush);
}

CCropLabel::CCropLabel(CCropWindow* window)
    : GUI::CBaseLabel(window)
    , m_pWindow(window)
    , m_pSelection(nullptr)
{
    // Without tracking, Qt reports mouse moves only while a button is held. No handle would then
    // become hovered, and MousePress starts a drag on hovered handles alone.
    setMouseTracking(true);
    m_pSelection = new CCropSelection(this);
}

CCropLabel::~CCropLabel()
{
    // The selection is not a QObject, so no parent deletes it.
    delete m_pSelection;
}

void CCropLabel::ResetSelection()
{
    m_pSelection->Reset();
    m_rectImageArea = Helper::CClampedRect();
}

void CCropLabel::SetImageArea(const Helper::CClampedRectF& rel)
{
    // A margin of 2u on each side leaves room for handles that stick out of the picture. It has to
    // match the 4u subtracted in CCropWindow::Refresh and the drawing position in paintEvent, or
    // the crop would be shifted against the picture.
    const int u = m_pWindow ? m_pWindow->m_iHandleSize : 3;
    Helper::CClampedRect inner;
    inner.SetHorizontalRange(2 * u, width() - 2 * u);
    inner.SetVerticalRange(2 * u, height() - 2 * u);
    inner.SetToFullRange();
    m_rectImageArea = Helper::CClampedRect::FromRelative(inner, rel);
    m_pSelection->SetImageRect(m_rectImageArea);
}

bool CCropLabel::HasPicture() const
{
    return !m_Picture.isNull();
}

void CCropLabel::ClearPicture()
{
    m_Picture = QImage();
    m_PlainLayer = QImage();
    m_GreyLayer = QImage();
    DropLayers();
    update();
}

void CCropLabel::DropLayers()
{
    m_bLayersValid = false;
}

bool CCropLabel::UpdateLayers(const unsigned short* image, int w, int h, int pw, int ph)
{
    if (!image || w <= 0 || h <= 0 || pw <= 0 || ph <= 0)
        return false;
    SLayerKey key;
    key.pImage = image;
    key.iWidth = w;
    key.iHeight = h;
    key.iPictureWidth = pw;
    key.iPictureHeight = ph;
    key.uiBackground = MP_GetBackgroundColor();
    key.uiSample = CropImageSample(image, w, h);
    // Layers and picture share one size, so a change in any of them makes the rendered content
    // worthless even if the key still matched.
    for (QImage* picture : { &m_Picture, &m_PlainLayer, &m_GreyLayer })
        if (picture->width() != pw || picture->height() != ph || picture->format() != QImage::Format_RGB32) {
            *picture = QImage(pw, ph, QImage::Format_RGB32);
            m_bLayersValid = false;
        }
    // QImage is null when its memory could not be allocated. Dropping all three makes paintEvent
    // fall back to the plain label.
    if (m_Picture.isNull() || m_PlainLayer.isNull() || m_GreyLayer.isNull()) {
        ClearPicture();
        return false;
    }
    if (m_bLayersValid && key == m_LayerKey)
        return true;
    // Format_RGB32 has four bytes per pixel, so rows carry no padding and each image can be handed
    // over as one block of pw * ph values.
    m_bLayersValid = MP_UI_RenderCropLayers(pw, ph, reinterpret_cast<unsigned int*>(m_PlainLayer.bits()),
                                            reinterpret_cast<unsigned int*>(m_GreyLayer.bits()), w, h, image) != 0;
    // The key is stored after a failed rendering too; the cleared flag still forces another try at
    // the next call.
    m_LayerKey = key;
    return m_bLayersValid;
}

bool CCropLabel::ComposePicture(const Helper::CClampedRectF& crop)
{
    if (!m_bLayersValid || m_Picture.isNull())
        return false;
    // every composed pixel is opaque
    return MP_UI_ComposeCropPreview(m_Picture.width(), m_Picture.height(),
                                    reinterpret_cast<unsigned int*>(m_Picture.bits()),
                                    reinterpret_cast<const unsigned int*>(m_PlainLayer.constBits()),
                                    reinterpret_cast<const unsigned int*>(m_GreyLayer.constBits()), m_LayerKey.iWidth,
                                    m_LayerKey.iHeight, crop.Left(), crop.Top(), crop.Right(), crop.Bottom()) != 0;
}

void CCropLabel::OnMoveSelection(int iIdx)
{
    // Indexed by 4 * level + action as built in CCropWindow::SetUpShortcuts: left, right, up, down
    // in steps of 1, 5 and 10 pixels. Index 6 is level 1, up, and moves by -5 vertically.
    static const QPoint c_Moves[12] = { { -1, 0 }, { 1, 0 }, { 0, -1 }, { 0, 1 },   { -5, 0 },  { 5, 0 },
                                        { 0, -5 }, { 0, 5 }, { -10, 0 }, { 10, 0 }, { 0, -10 }, { 0, 10 } };
    if (iIdx >= 0 && iIdx < 12)
        m_pSelection->MoveBy(c_Moves[iIdx]);
    emit SigUpdate(0);
}

void CCropLabel::mousePressEvent(QMouseEvent* event)
{
    if (HasPicture()) {
        m_pSelection->MousePress(event);
        emit SigUpdate(3);
    }
    GUI::CBaseLabel::mousePressEvent(event);
}

void CCropLabel::mouseMoveEvent(QMouseEvent* event)
{
    if (HasPicture()) {
        m_pSelection->MouseMove(event);
        // Flag 0 refreshes picture, handles and status but leaves the controls alone, which keeps
        // pointer moves cheap.
        emit SigUpdate(0);
    }
    GUI::CBaseLabel::mouseMoveEvent(event);
}

void CCropLabel::mouseReleaseEvent(QMouseEvent* event)
{
    if (HasPicture()) {
        m_pSelection->MouseRelease(event);
        emit SigUpdate(3);
    }
    GUI::CBaseLabel::mouseReleaseEvent(event);
}

void CCropLabel::leaveEvent(QEvent* event)
{
    if (HasPicture()) {
        m_pSelection->Leave();
        emit SigUpdate(3);
    }
    GUI::CBaseLabel::leaveEvent(event);
}

void CCropLabel::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (HasPicture() && m_pSelection->Contains(event->position().toPoint())) {
        ResetSelection();
        // The stored settings must be cleared as well. CCropWindow::Show writes the crop back when
        // there is one and otherwise leaves the old values, so a discarded crop would return.
        m_pWindow->m_Settings.bCropUsed = false;
        m_pWindow->m_Settings.rectCrop.Set(0.0f, 0.0f, 1.0f, 1.0f);
        emit SigUpdate(3);
    }
    GUI::CBaseLabel::mouseDoubleClickEvent(event);
}

void CCropLabel::paintEvent(QPaintEvent* event)
{
    if (!HasPicture()) {
        GUI::CBaseLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    // Source mode copies the picture's pixels without blending. SourceOver has to be back before
    // the subtitle and the overlay lines, whose colours may be translucent.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    const int u = m_pWindow->m_iHandleSize;
    painter.drawImage(2 * u, 2 * u, m_Picture);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (m_pWindow->m_eMode == CCropWindow::eMODE_RESULT)
        DrawSubtitle(&painter, Helper::CClampedRect::FromRelative(m_rectImageArea, m_pSelection->GetRelativeRect()),
                     m_pWindow->m_Settings, true);
    // Painted last so that the outline and handles stay visible on top of the subtitle.
    m_pSelection->Paint(&painter);
}
