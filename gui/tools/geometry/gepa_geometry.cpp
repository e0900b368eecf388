// The geometry sets, their handles and the editing operations on the geos.

#include "gui/tools/geometry/gepa_geometry.h"

#include "foundation/helper_math.h"
#include "gui/docks/hdr_position_picker.h"
#include "gui/tools/geometry/gepa_label.h"

#include <QPainter>
#include <QPen>
#include <QPolygon>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace GePa {

namespace {

// NaN fails every comparison and an infinity has no usable fraction, so FromFloats passes each
// stored value through here before rounding or clamping it.
float FiniteOrZero(float v)
{
    return std::isfinite(v) ? v : 0.0f;
}

int ClampGeometryInt(int v, int lo, int hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}

// All four edges count as inside, so a point exactly on Right() or Bottom() still hits.
bool InsideRect(const Helper::CClampedRect& r, const QPoint& p)
{
    return p.x() >= r.Left() && p.x() <= r.Right() && p.y() >= r.Top() && p.y() <= r.Bottom();
}

// The fraction is dropped, not rounded: a distance of 30.9 becomes 30 and still passes a "<= 30"
// test in the hover checks.
int TruncatedDistance(const QPoint& a, const QPoint& b)
{
    return int(Helper::Distance(QPointF(a), QPointF(b)));
}

// ImageRect() hands out a reference, so the fallback for a slot without a view has to be an object
// that outlives the call; a local one would dangle.
const Helper::CClampedRect& EmptyImageRect()
{
    static const Helper::CClampedRect empty;
    return empty;
}

} // namespace

// ---- SGeometrySet ---------------------------------------------------------------

void SGeometrySet::ToFloats(float* v) const
{
    // The order of these eight values is shared with FromFloats, Load, Store and WriteOverlay, so
    // a change here has to be made in all of them.
    v[0] = eDirection == eGD_POSITIVE ? 1.0f : (eDirection == eGD_NEGATIVE ? 2.0f : 0.0f);
    v[1] = fRadiusXRel;
    v[2] = fRadiusYRel;
    v[3] = fHardness;
    v[4] = fShape;
    v[5] = fStrength;
    v[6] = fPosXRel;
    v[7] = fPosYRel;
}

void SGeometrySet::FromFloats(const float* v)
{
    const float d = FiniteOrZero(v[0]);
    // far outside int range the direction cannot be 1 or 2
    const int r = std::fabs(d) < 1000.0f ? Helper::Round(d) : 0;
    // Only the direction decides whether the slot is in use. A stored 1.0 gives a positive shape
    // and 2.0 a negative one, while 3.0 gives eGD_NONE; the seven other values are still taken
    // over in that case.
    eDirection = r == 1 ? eGD_POSITIVE : (r == 2 ? eGD_NEGATIVE : eGD_NONE);
    fRadiusXRel.Set(FiniteOrZero(v[1]));
    fRadiusYRel.Set(FiniteOrZero(v[2]));
    fHardness.Set(FiniteOrZero(v[3]));
    fShape.Set(FiniteOrZero(v[4]));
    fStrength.Set(FiniteOrZero(v[5]));
    fPosXRel.Set(FiniteOrZero(v[6]));
    fPosYRel.Set(FiniteOrZero(v[7]));
}

// ---- SGeometryHandle ------------------------------------------------------------

void SGeometryHandle::Reset()
{
    // iSides is left alone on purpose: the constructor assigns it once and it tells which corner
    // or side this handle stands for.
    bVisible = false;
    bHovered = false;
    bDragging = false;
    ptPos = QPoint(0, 0);
    ptOffset = QPoint(0, 0);
}

// The position comes from the side bits: a set bit pins that axis to the box edge, an axis without
// a bit keeps the centre's coordinate. A handle is shown only if both axes leave enough room, so
// small boxes do not fill up with handles.
void SGeometryHandle::Place(const SGeometryBox& box, const QPoint& c, const Helper::CClampedRect& image, bool large)
{
    (void)large;
    // Hidden first, so that the early return for an empty box or image leaves no handle from an
    // earlier layout on screen.
    bVisible = false;
    if (box.IsEmpty() || image.Right() < image.Left() || image.Bottom() < image.Top())
        return;
    int x = c.x(), y = c.y();
    bool xOk = false, yOk = false;
    if (iSides & eHS_LEFT) {
        x = box.iLeft;
        // An edge lying on the image border needs 22 pixels to the centre, any other edge 10. With
        // the centre at x = 115 and the box edge at 100, the distance of 15 shows the handle
        // inside the image but hides it when the image itself starts at 100.
        xOk = c.x() - box.iLeft >= (box.iLeft == image.Left() ? 22 : 10);
    } else if (iSides & eHS_RIGHT) {
        x = box.iRight;
        xOk = box.iRight - c.x() >= (box.iRight == image.Right() ? 22 : 10);
    } else {
        // A handle in the middle of a side needs a long enough side. The larger half counts,
        // because a box cut off at the image border may be short on one side: with the centre at
        // 100 and a box from 60 to 143 the halves are 40 and 43, which is just enough.
        xOk = std::max(c.x() - box.iLeft, box.iRight - c.x()) >= 43;
    }
    if (iSides & eHS_TOP) {
        y = box.iTop;
        yOk = c.y() - box.iTop >= (box.iTop == image.Top() ? 22 : 10);
    } else if (iSides & eHS_BOTTOM) {
        y = box.iBottom;
        yOk = box.iBottom - c.y() >= (box.iBottom == image.Bottom() ? 22 : 10);
    } else {
        yOk = std::max(c.y() - box.iTop, box.iBottom - c.y()) >= 43;
    }
    ptPos = QPoint(x, y);
    bVisible = xOk && yOk;
}

int SGeometryHandle::HitRadius(const CGeometry& owner, const QPoint& c, bool large) const
{
    // INT_MAX means that nothing limits the radius yet. A corner with no visible neighbour in its
    // row or column keeps it and ends at the upper limit of 30 or 36.
    int d = INT_MAX;
    if (iSides == eHS_LEFT || iSides == eHS_RIGHT)
        d = std::min(d, std::abs(ptPos.x() - c.x()));
    else if (iSides == eHS_TOP || iSides == eHS_BOTTOM)
        d = std::min(d, std::abs(ptPos.y() - c.y()));
    d = std::max(d, 0);
    for (const SGeometryHandle* g : owner.m_apHandles) {
        if (g == this || g == nullptr || !g->bVisible)
            continue;
        // 10 is top plus bottom and 5 is left plus right. Equal bits under 10 mean the same row,
        // so the x distance counts; equal bits under 5 mean the same column, so y counts. Top-left
        // (3) and top (2) both give 2 and share a row; top-left (3) and bottom-right (12) match in
        // neither and are skipped.
        if ((iSides & 10) == (g->iSides & 10))
            d = std::min(d, std::abs(ptPos.x() - g->ptPos.x()));
        else if ((iSides & 5) == (g->iSides & 5))
            d = std::min(d, std::abs(ptPos.y() - g->ptPos.y()));
        d = std::max(d, 0);
    }
    // Half the distance less one keeps the circles of two neighbours apart: 40 pixels give 19 for
    // each. Below 22 pixels the lower limit of 10 takes over and the circles can meet.
    const int r = (d == INT_MAX ? d : d / 2) - 1;
    return large ? ClampGeometryInt(r, 12, 36) : ClampGeometryInt(r, 10, 30);
}

void SGeometryHandle::Draw(QPainter& painter, bool large) const
{
    if (!bVisible)
        return;
    static const int c_aCornerLarge[11][2] = {{-3, -5}, {13, -5}, {15, -3}, {15, 3}, {13, 5}, {5, 5},
                                              {5, 13},  {3, 15},  {-3, 15}, {-5, 13}, {-5, -3}};
    static const int c_aCornerSmall[11][2] = {{-1, -3}, {7, -3}, {9, -1}, {9, 1}, {7, 3}, {3, 3},
                                              {3, 7},   {1, 9},  {-1, 9}, {-3, 7}, {-3, -1}};
    static const int c_aBarLarge[8][2] = {{-15, -3}, {-13, -5}, {13, -5}, {15, -3},
                                          {15, 3},   {13, 5},   {-13, 5}, {-15, 3}};
    static const int c_aBarSmall[8][2] = {{-9, -1}, {-7, -3}, {7, -3}, {9, -1}, {9, 1}, {7, 3}, {-7, 3}, {-9, 1}};
    QPolygon polygon;
    const bool corner = (iSides & (eHS_LEFT | eHS_RIGHT)) && (iSides & (eHS_TOP | eHS_BOTTOM));
    if (corner) {
        // The table describes the top-left corner with its arms pointing into the box; mirroring
        // by sign gives the other three, for example (13, -5) becomes (-13, -5) at the top right.
        const int sx = (iSides & eHS_RIGHT) ? -1 : 1, sy = (iSides & eHS_BOTTOM) ? -1 : 1;
        for (const auto& o : large ? c_aCornerLarge : c_aCornerSmall)
            polygon << ptPos + QPoint(sx * o[0], sy * o[1]);
    } else {
        // The bar tables lie flat, as needed for the top and bottom sides; swapping x and y stands
        // them up for the left and right sides.
        const bool upright = (iSides & (eHS_LEFT | eHS_RIGHT)) != 0;
        for (const auto& o : large ? c_aBarLarge : c_aBarSmall)
            polygon << ptPos + (upright ? QPoint(o[1], o[0]) : QPoint(o[0], o[1]));
    }
    painter.setBrush(bHovered ? QColor(Qt::white) : QColor(160, 160, 160));
    painter.setPen(QPen(QColor(32, 32, 32), large ? 2 : 1, Qt::SolidLine));
    painter.drawPolygon(polygon);
}

// ---- CGeometry: the set ---------------------------------------------------------

CGeometry::CGeometry(int index, CGeometryLabel* view)
    : m_iIndex(index)
    , m_pView(view)
{
    // The slot owns its eight handles and frees them in the destructor. The view is only
    // referenced and may be null, which is why the pixel methods test it.
    for (size_t i = 0; i < m_apHandles.size(); ++i) {
        m_apHandles[i] = new SGeometryHandle;
        m_apHandles[i]->iSides = c_aHandleSides[i];
    }
}

CGeometry::~CGeometry()
{
    for (SGeometryHandle*& h : m_apHandles) {
        delete h;
        h = nullptr;
    }
}

// Returns the slot to unused and idle without sending a signal, so a selection held by this slot
// is lost and the caller has to announce any change.
void CGeometry::Clear()
{
    m_eState = eGS_IDLE;
    m_ptDragOffset = QPoint(0, 0);
    m_Set = SGeometrySet();
    for (SGeometryHandle* h : m_apHandles)
        h->Reset();
}

// The slot is cleared even when the picker is null, so a failed load leaves it empty instead of
// keeping the former shape.
void CGeometry::Load(const HDRPositionPicker* picker)
{
    Clear();
    if (picker == nullptr)
        return;
    float v[8];
    picker->getPointQuad(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], unsigned(m_iIndex));
    m_Set.FromFloats(v);
}

// Unused slots are written as well, with direction 0, which overwrites a shape stored earlier
// under the same index.
void CGeometry::Store(HDRPositionPicker* picker) const
{
    if (picker == nullptr)
        return;
    float v[8];
    m_Set.ToFloats(v);
    picker->setPointQuad(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], unsigned(m_iIndex));
}

// Starts in the centre with a radius of a quarter of each image dimension, so on an image 800
// pixels wide the box reaches 200 pixels to either side. The slot stays idle; AddGeometry selects
// it afterwards.
void CGeometry::InitNew(bool positive)
{
    Clear();
    m_Set.eDirection = positive ? eGD_POSITIVE : eGD_NEGATIVE;
    m_Set.fRadiusXRel.Set(0.25f);
    m_Set.fRadiusYRel.Set(0.25f);
    m_Set.fHardness.Set(0.5f);
    m_Set.fShape.Set(0.5f);
    m_Set.fStrength.Set(1.0f);
    m_Set.fPosXRel.Set(0.5f);
    m_Set.fPosYRel.Set(0.5f);
}

void CGeometry::CopyFrom(const CGeometry& other)
{
    // Copied before Clear(), so that even a copy from the slot itself keeps its values. Index,
    // view and interaction state are not taken over.
    const SGeometrySet set = other.m_Set;
    Clear();
    m_Set = set;
}

void CGeometry::WriteOverlay(float* row) const
{
    // Slot 3 starts at float 24 and slot 31 fills 248 to 255, so the row must have room for all 32
    // slots whichever one is written.
    m_Set.ToFloats(row + c_iGeometryValues * m_iIndex);
}

// ---- CGeometry: pixels ----------------------------------------------------------

const Helper::CClampedRect& CGeometry::ImageRect() const
{
    return m_pView ? m_pView->m_rectImage : EmptyImageRect();
}

bool CGeometry::Large() const
{
    return m_pView && m_pView->Large();
}

QPoint CGeometry::GetCentrePx() const
{
    // With the image starting at x = 100 and 400 pixels wide, a position of 0.25 gives 200. The
    // clamp keeps a position of 1.0 on the last pixel column or row instead of past it.
    const Helper::CClampedRect& r = ImageRect();
    const int iw = r.Width(), ih = r.Height();
    if (iw <= 0 || ih <= 0)
        return QPoint(0, 0);
    return QPoint(ClampGeometryInt(r.Left() + Helper::Round(float(iw) * m_Set.fPosXRel), r.Left(), r.Right()),
                  ClampGeometryInt(r.Top() + Helper::Round(float(ih) * m_Set.fPosYRel), r.Top(), r.Bottom()));
}

QPoint CGeometry::GetHalfExtentPx() const
{
    const Helper::CClampedRect& r = ImageRect();
    const int iw = std::max(r.Width(), 0), ih = std::max(r.Height(), 0);
    // A radius is a fraction of the full width or height, not of half of it: 0.5 around a centred
    // shape already reaches both borders.
    return QPoint(ClampGeometryInt(Helper::Round(float(iw) * m_Set.fRadiusXRel), 0, iw),
                  ClampGeometryInt(Helper::Round(float(ih) * m_Set.fRadiusYRel), 0, ih));
}

SGeometryBox CGeometry::GetBoxPx() const
{
    SGeometryBox box;
    const Helper::CClampedRect& r = ImageRect();
    if (r.Width() <= 0 || r.Height() <= 0)
        return box;
    const QPoint c = GetCentrePx(), h = GetHalfExtentPx();
    // Each edge is clamped by itself, so near a border the box is no longer symmetric: centre 50
    // and half extent 100 in an image starting at 0 give 0 to 150. Code that needs the true radius
    // must use GetHalfExtentPx() instead.
    box.iLeft = ClampGeometryInt(c.x() - h.x(), r.Left(), r.Right());
    box.iRight = ClampGeometryInt(c.x() + h.x(), r.Left(), r.Right());
    box.iTop = ClampGeometryInt(c.y() - h.y(), r.Top(), r.Bottom());
    box.iBottom = ClampGeometryInt(c.y() + h.y(), r.Top(), r.Bottom());
    return box;
}

void CGeometry::SetCentreFromPx(const QPoint& p)
{
    const Helper::CClampedRect& r = ImageRect();
    const int iw = r.Width(), ih = r.Height();
    if (iw < 1 || ih < 1)
        return;
    // A point outside the image is accepted: the clamped fractions stop at 0 or 1, so a shape
    // dragged past the border stays on it.
    m_Set.fPosXRel.Set(float(p.x() - r.Left()) / float(iw));
    m_Set.fPosYRel.Set(float(p.y() - r.Top()) / float(ih));
}

void CGeometry::SetRadiiFromPx(int hx, int hy)
{
    const Helper::CClampedRect& r = ImageRect();
    const int iw = r.Width(), ih = r.Height();
    if (iw < 1 || ih < 1)
        return;
    m_Set.fRadiusXRel.Set(std::max(0.0f, float(hx) / float(iw)));
    m_Set.fRadiusYRel.Set(std::max(0.0f, float(hy) / float(ih)));
}

// Handles keep the position and visibility computed here, and drawing and hit tests read only
// those. After a change to the set or to the image rectangle this has to run again before they
// match the box.
void CGeometry::PlaceHandles()
{
    if (!IsUsed())
        return;
    const SGeometryBox box = GetBoxPx();
    const QPoint c = GetCentrePx();
    for (SGeometryHandle* h : m_apHandles)
        h->Place(box, c, ImageRect(), Large());
}

// ---- CGeometry: mouse -----------------------------------------------------------

void CGeometry::OnMousePress(const QPoint& pos, Qt::MouseButton button)
{
    if (!IsUsed() || button != Qt::LeftButton)
        return;
    bool forced = false;
    if (m_eState == eGS_HOVERED) {
        // SetAllIdle also resets this slot, so its own selection must come after it.
        if (m_pView)
            SetAllIdle(m_pView->m_apGeometries);
        m_eState = eGS_SELECTED;
        emit SigSelectionChanged();
        // The press hit the hover circle around the centre, which can reach beyond a small box, so
        // it counts as a hit without the box test below.
        forced = true;
    }
    if (m_eState != eGS_SELECTED)
        return;
    bool hit = forced || GetBoxPx().Contains(pos);
    // A handle's hover circle extends outside the box, so a hovered handle counts as a hit too; a
    // press anywhere else deselects the slot.
    for (const SGeometryHandle* h : m_apHandles)
        hit = hit || (h->bVisible && h->bHovered);
    if (!hit) {
        m_eState = eGS_IDLE;
        return;
    }
    bool dragging = false;
    for (SGeometryHandle* h : m_apHandles)
        if (h->bVisible && h->bHovered) {
            h->bDragging = true;
            // Keeps the grabbed spot under the cursor: a press at 105 on a handle at 100 stores 5,
            // and later moves subtract it, so the edge does not jump when the drag starts.
            h->ptOffset = pos - h->ptPos;
            dragging = true;
        }
    // A hovered handle wins over moving, although the press may also lie inside the box.
    if (dragging) {
        m_eState = eGS_RESIZING;
    } else {
        m_eState = eGS_MOVING;
        m_ptDragOffset = pos - GetCentrePx();
    }
}

void CGeometry::HandleMouseMove(SGeometryHandle& h, const QPoint& pos, Qt::MouseButtons buttons)
{
    const Helper::CClampedRect& r = ImageRect();
    if (r.Width() <= 0 || r.Height() <= 0)
        return;
    const QPoint p = pos - h.ptOffset;
    const QPoint c = GetCentrePx();
    if (h.bDragging) {
        // The smallest radius, 11 or 17 pixels, stays above the 10 that Place asks for between the
        // centre and an edge off the image border.
        const int m = Large() ? 17 : 11;
        const QPoint half = GetHalfExtentPx();
        int hx = half.x(), hy = half.y();
        // The centre stays fixed during a resize, so pulling one side moves the opposite one by
        // the same amount. A side handle changes one axis and a corner both, since hx and hy start
        // from the present extent.
        if (h.iSides & eHS_LEFT)
            hx = std::max(c.x() - p.x(), m);
        else if (h.iSides & eHS_RIGHT)
            hx = std::max(p.x() - c.x(), m);
        if (h.iSides & eHS_TOP)
            hy = std::max(c.y() - p.y(), m);
        else if (h.iSides & eHS_BOTTOM)
            hy = std::max(p.y() - c.y(), m);
        SetRadiiFromPx(hx, hy);
    } else if (buttons == Qt::NoButton) {
        const Helper::CClampedRect& hit = m_pView ? m_pView->m_rectHitArea : EmptyImageRect();
        // At rest ptOffset is zero and p is the cursor itself. Hover is only worked out with no
        // button down, so it cannot change in the middle of a drag.
        h.bHovered = InsideRect(hit, p) && TruncatedDistance(h.ptPos, p) <= h.HitRadius(*this, c, Large());
    }
}

void CGeometry::OnMouseMove(const QPoint& pos, Qt::MouseButtons buttons)
{
    if (!IsUsed())
        return;
    switch (m_eState) {
    case eGS_IDLE:
    case eGS_HOVERED:
        if (buttons == Qt::NoButton) {
            const Helper::CClampedRect& hit = m_pView ? m_pView->m_rectHitArea : EmptyImageRect();
            // An unselected shape reacts around its centre only, not over its whole box, so large
            // overlapping shapes can still be picked one by one.
            const bool near = TruncatedDistance(pos, GetCentrePx()) <= (Large() ? 36 : 30);
            m_eState = InsideRect(hit, pos) && near ? eGS_HOVERED : eGS_IDLE;
        }
        break;
    case eGS_SELECTED:
    case eGS_RESIZING:
        // Both states share the loop because HandleMouseMove itself separates dragged handles from
        // those that only track hover.
        for (SGeometryHandle* h : m_apHandles)
            if (h->bVisible)
                HandleMouseMove(*h, pos, buttons);
        break;
    case eGS_MOVING:
        SetCentreFromPx(pos - m_ptDragOffset);
        break;
    }
}

// Ends a drag and reports it. Moves change m_Set silently; SigUpdateGeometry goes out once, here,
// and also after a plain click on the shape, since every accepted press starts a move or a resize.
void CGeometry::OnMouseRelease(const QPoint& pos, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    if (!IsUsed())
        return;
    const bool left = button == Qt::LeftButton;
    for (SGeometryHandle* h : m_apHandles)
        if (h->bVisible && left) {
            h->bHovered = false;
            h->bDragging = false;
            h->ptOffset = QPoint(0, 0);
        }
    bool commit = false;
    if (left && (m_eState == eGS_MOVING || m_eState == eGS_RESIZING)) {
        m_ptDragOffset = QPoint(0, 0);
        // The state has to leave eGS_MOVING before OnMouseMove runs below: the offset is already
        // zero, and the centre would otherwise jump to the cursor.
        m_eState = eGS_SELECTED;
        commit = true;
    }
    // Works out the hover flags again for the release position, so a handle under the cursor
    // lights up without waiting for the next move.
    OnMouseMove(pos, buttons);
    if (commit)
        emit SigUpdateGeometry();
}

void CGeometry::ClearHandleHover()
{
    // bDragging is untouched, so a resize in progress carries on.
    for (SGeometryHandle* h : m_apHandles)
        h->bHovered = false;
}

// ---- CGeometry: drawing ---------------------------------------------------------

QColor CGeometry::GetDirectionColor() const
{
    return m_Set.eDirection == eGD_NEGATIVE ? QColor(255, 128, 128) : QColor(128, 255, 128);
}

void CGeometry::DrawOutline(QPainter& painter) const
{
    if (m_eState == eGS_IDLE)
        return;
    const SGeometryBox b = GetBoxPx();
    if (b.IsEmpty())
        return;
    const int width = Large() ? 2 : 1;
    painter.setBrush(Qt::NoBrush);
    // The states are ordered, so this covers moving and resizing too. White drawn in difference
    // mode inverts the picture below and stays visible on bright areas; a hovered shape gets plain
    // white lines.
    if (m_eState >= eGS_SELECTED)
        painter.setCompositionMode(QPainter::CompositionMode_Difference);
    // Dash lengths count in pen widths and grow with the side: 640 pixels give dashes of 10 and
    // gaps of 20, which is 20 and 40 pixels with the pen of width 2.
    const auto pen = [width](int len) {
        QPen p(Qt::white, width, Qt::CustomDashLine);
        // a dash of no length would draw nothing on a small box
        p.setDashPattern({std::max(1.0, len / 64.0), std::max(1.0, len / 32.0)});
        return p;
    };
    const int horizontal = b.iRight - b.iLeft, vertical = b.iBottom - b.iTop;
    painter.setPen(pen(horizontal));
    // Top and left are drawn from the top-left corner, bottom and right from the bottom-right one,
    // so the dashes start at these two corners and the pattern is the same when turned by 180
    // degrees.
    painter.drawLine(b.iLeft, b.iTop, b.iRight, b.iTop);
    painter.drawLine(b.iRight, b.iBottom, b.iLeft, b.iBottom);
    painter.setPen(pen(vertical));
    painter.drawLine(b.iLeft, b.iTop, b.iLeft, b.iBottom);
    painter.drawLine(b.iRight, b.iBottom, b.iRight, b.iTop);
}

void CGeometry::DrawRadii(QPainter& painter) const
{
    if (m_eState == eGS_IDLE)
        return;
    const SGeometryBox b = GetBoxPx();
    if (b.IsEmpty())
        return;
    const QPoint c = GetCentrePx();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::white, Large() ? 2 : 1, Qt::DotLine));
    if (m_eState >= eGS_SELECTED)
        painter.setCompositionMode(QPainter::CompositionMode_Difference);
    // The lines end at the clipped box, not at the full radius, so they meet the outline even at
    // the image border.
    painter.drawLine(c, QPoint(b.iLeft, c.y()));
    painter.drawLine(c, QPoint(b.iRight, c.y()));
    painter.drawLine(c, QPoint(c.x(), b.iTop));
    painter.drawLine(c, QPoint(c.x(), b.iBottom));
}

void CGeometry::DrawCentre(QPainter& painter, float phase) const
{
    const bool large = Large();
    const QPoint c = GetCentrePx();
    QColor fill = GetDirectionColor(), ring = Qt::black;
    // An idle shape shows nothing but this marker, so its colours pulse with the phase; the ring
    // gets a phase offset of 0.5 against the fill. In the other states the colours are steady.
    if (m_eState == eGS_IDLE) {
        fill = Helper::PingPongColor(QColor(64, 64, 64), GetDirectionColor(), Helper::CyclePhase(phase, 2000.0f, 0.0f));
        ring = Helper::PingPongColor(QColor(Qt::black), QColor(128, 128, 128), Helper::CyclePhase(phase, 2000.0f, 0.5f));
    }
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    const auto disc = [&](const QColor& colour, int radius) {
        painter.setBrush(colour);
        painter.drawEllipse(QPointF(c), radius, radius);
    };
    // Painted from large to small, each disc covering the middle of the one before; the ring
    // remains as a rim one pixel wide.
    disc(ring, large ? 9 : 6);
    disc(fill, large ? 8 : 5);
    disc(fill.lighter(120), large ? 6 : 3);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setOpacity(0.4);
    painter.setPen(QPen(Qt::black, large ? 2 : 1, Qt::SolidLine));
    const int s = large ? 6 : 3;
    // The horizontal stroke alone reads as a minus; a positive shape gets the vertical one as well
    // and shows a plus.
    painter.drawLine(c.x() - s, c.y(), c.x() + s, c.y());
    if (m_Set.eDirection == eGD_POSITIVE)
        painter.drawLine(c.x(), c.y() - s, c.x(), c.y() + s);
}

// Each part runs between save and restore because the parts leave difference mode, opacity and
// pens behind. The centre is painted over the lines and the handles come last; they are left out
// while the shape is being moved.
void CGeometry::Draw(QPainter& painter, float phase) const
{
    if (!IsUsed())
        return;
    painter.save();
    DrawOutline(painter);
    painter.restore();
    painter.save();
    DrawRadii(painter);
    painter.restore();
    painter.save();
    DrawCentre(painter, phase);
    painter.restore();
    if (m_eState == eGS_SELECTED || m_eState == eGS_RESIZING) {
        painter.save();
        for (const SGeometryHandle* h : m_apHandles)
            h->Draw(painter, Large());
        painter.restore();
    }
}

// ---- the 32 geos ---------------------------------------------------------------

void SetAllIdle(const GeometrySlots& geos)
{
    // Resets the state only: handle flags stay as they are and no signal is sent.
    for (CGeometry* g : geos)
        if (g)
            g->m_eState = eGS_IDLE;
}

namespace {

int LowestEmpty(const GeometrySlots& geos)
{
    for (int i = 0; i < c_iGeometryCount; ++i)
        if (geos[size_t(i)] && !geos[size_t(i)]->IsUsed())
            return i;
    return -1;
}

int HighestUsed(const GeometrySlots& geos)
{
    for (int i = c_iGeometryCount - 1; i >= 0; --i)
        if (geos[size_t(i)] && geos[size_t(i)]->IsUsed())
            return i;
    return -1;
}

// Keeps at most one slot selected and signals after the state is set. The index must be valid and
// its slot must exist, which the callers check beforehand.
void MakeSelected(const GeometrySlots& geos, int index)
{
    SetAllIdle(geos);
    CGeometry* g = geos[size_t(index)];
    g->m_eState = eGS_SELECTED;
    emit g->SigSelectionChanged();
}

} // namespace

void AddGeometry(const GeometrySlots& geos, bool positive)
{
    const int i = LowestEmpty(geos);
    if (i < 0)
        return;
    SetAllIdle(geos);
    // InitNew clears the state, so it must run before MakeSelected; receivers of the selection
    // signal then also see the finished shape.
    geos[size_t(i)]->InitNew(positive);
    MakeSelected(geos, i);
}

void SelectGeometry(const GeometrySlots& geos, int index)
{
    if (index < 0 || index >= c_iGeometryCount || !geos[size_t(index)] || !geos[size_t(index)]->IsUsed())
        return;
    MakeSelected(geos, index);
}

void SelectOtherGeometry(const GeometrySlots& geos, bool next)
{
    const int last = HighestUsed(geos);
    if (last < 0)
        return;
    const int current = SelectedGeometry(geos);
    // Without a selection current is -1: next goes to 0, while previous gives -2 and wraps to the
    // last used slot. With last = 4, next from 4 gives 5 and wraps to 0. Stepping by one relies on
    // the used slots being packed from 0 upwards.
    const int target = next ? current + 1 : current - 1;
    if (target >= 0 && target <= last)
        SelectGeometry(geos, target);
    else
        SelectGeometry(geos, next ? 0 : last);
}

void InvertGeometry(const GeometrySlots& geos, int index)
{
    if (index < 0 || index >= c_iGeometryCount || !geos[size_t(index)])
        return;
    // Only the direction flips; an empty slot matches neither case and stays empty, which lets
    // InvertAllGeometries run over all slots. No signal is sent.
    SGeometrySet& s = geos[size_t(index)]->m_Set;
    if (s.eDirection == eGD_POSITIVE)
        s.eDirection = eGD_NEGATIVE;
    else if (s.eDirection == eGD_NEGATIVE)
        s.eDirection = eGD_POSITIVE;
}

void InvertSelectedGeometry(const GeometrySlots& geos)
{
    const int i = SelectedGeometry(geos);
    if (i >= 0)
        InvertGeometry(geos, i);
}

void InvertAllGeometries(const GeometrySlots& geos)
{
    for (int i = 0; i < c_iGeometryCount; ++i)
        InvertGeometry(geos, i);
}

void DuplicateSelectedGeometry(const GeometrySlots& geos)
{
    // Both indices are found before SetAllIdle, which would wipe out the selection being looked
    // for. They cannot be equal, as the source is used and the target is not.
    const int source = SelectedGeometry(geos), target = LowestEmpty(geos);
    if (source < 0 || target < 0)
        return;
    SetAllIdle(geos);
    CGeometry* t = geos[size_t(target)];
    t->CopyFrom(*geos[size_t(source)]);
    // The copy goes to the image centre and keeps the source's radii, direction and other values.
    t->m_Set.fPosXRel.Set(0.5f);
    t->m_Set.fPosYRel.Set(0.5f);
    MakeSelected(geos, target);
}

void DeleteSelectedGeometry(const GeometrySlots& geos)
{
    const int j = SelectedGeometry(geos);
    if (j < 0)
        return;
    SetAllIdle(geos);
    // Closes the gap by moving every later set down one slot. With 0 to 4 used and 2 deleted, 3
    // moves to 2 and 4 to 3; slot 4 ends up empty and slot 3 is selected. Only the sets move,
    // while each slot keeps its own index and handles. Every slot from j onwards must exist, as
    // there is no null test here.
    for (int k = j; k < c_iGeometryCount - 1; ++k) {
        const SGeometrySet next = geos[size_t(k + 1)]->m_Set;
        geos[size_t(k)]->Clear();
        geos[size_t(k)]->m_Set = next;
    }
    geos[size_t(c_iGeometryCount - 1)]->Clear();
    const int last = HighestUsed(geos);
    if (last >= 0)
        MakeSelected(geos, last);
}

int CountUsedGeometries(const GeometrySlots& geos)
{
    int n = 0;
    for (const CGeometry* g : geos)
        n += g && g->IsUsed() ? 1 : 0;
    return n;
}

int SelectedGeometry(const GeometrySlots& geos)
{
    for (int i = 0; i < c_iGeometryCount; ++i)
        if (geos[size_t(i)] && geos[size_t(i)]->IsUsed() && geos[size_t(i)]->IsSelected())
            return i;
    return -1;
}

SGeometrySet GetSelectedSet(const GeometrySlots& geos)
{
    const int i = SelectedGeometry(geos);
    // Returns a copy, so changes to it do not reach the slot. Without a selection the set is a
    // default one whose IsUsed() is false.
    return i >= 0 ? geos[size_t(i)]->m_Set : SGeometrySet();
}

} // namespace GePa
