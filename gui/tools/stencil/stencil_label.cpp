// The stencil painter's view: the unit table and its edits, zoom and pan,
// the mouse, painting; and the radar overview.

#include "gui/tools/stencil/stencil_label.h"

#include "engine/stencil/mp_stencil.h"
#include "foundation/drawing.h"
#include "foundation/helper_math.h"
#include "foundation/screen.h"
#include "gui/tools/stencil/stencil_painter.h"
#include "gui/widgets/global_state.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// The upper edges are excluded, so 1.0 already counts as outside. The (-1, -1) that ToImagePos
// returns without a layout fails here too, so a press is then handled like one beside the image.
bool InsideUnitSquare(const QPointF& p)
{
    return p.x() >= 0.0 && p.x() < 1.0 && p.y() >= 0.0 && p.y() < 1.0;
}

} // namespace

// Every slot gets its unit here and keeps one until the destructor, so the other methods use the
// table's pointers without a null check. A free slot is marked by m_bInUse being false, not by a
// null pointer.
CStencilLabel::CStencilLabel(CStencilPainter* painter)
    : GUI::CBaseLabel(painter)
    , m_pPainter(painter)
{
    m_Arrays.Clear();
    SetBorder(3.0f);
    setMouseTracking(true);
    for (CStencil*& slot : m_apStencils)
        slot = new CStencil(this);
    Init();
}

CStencilLabel::~CStencilLabel()
{
    for (CStencil*& slot : m_apStencils) {
        delete slot;
        slot = nullptr;
    }
}

// Emptying m_rDisplay switches the view off: until UpdateLayout runs again, ToImagePos gives (-1,
// -1), IsEditable is false and nothing is painted.
void CStencilLabel::Init()
{
    m_fZoom = 1.0f;
    m_fPntZoomCenter = QPointF(0.5, 0.5);
    m_dRatioX = m_dRatioY = 1.0;
    m_bPanning = m_bMouseInView = m_bRightButtonCompare = false;
    m_fPntMouse = m_fPntPanStart = QPointF(0.0, 0.0);
    m_rImage = m_rDisplay = QRectF();
    m_dCenterMinX = m_dCenterMinY = m_dCenterRangeX = m_dCenterRangeY = 0.0;
    m_fPntMouseImage = QPointF(0.0, 0.0);
    m_Arrays.Clear();
}

QSize CStencilLabel::ImageSize() const
{
    return m_pPainter && m_pPainter->HasImage() ? m_pPainter->Image().m_Size : QSize(0, 0);
}

bool CStencilLabel::SourcesShown() const
{
    return m_pPainter && m_pPainter->m_bSourcesShown;
}

// ---- layout and zoom ----

void CStencilLabel::UpdateLayout()
{
    const QRectF V = GetImageRectF();
    const QSize image = ImageSize();
    m_rImage = m_rDisplay = QRectF();
    m_dCenterMinX = m_dCenterMinY = m_dCenterRangeX = m_dCenterRangeY = 0.0;
    if (V.isEmpty() || image.isEmpty() || m_fZoom <= 0.0f)
        return;
    m_rImage = QRectF(0.0, 0.0, image.width(), image.height());
    const QSizeF F = Helper::ScaleToAspectF(V.size(), QSizeF(image), 0);
    if (F.isEmpty())
        return;
    // The ratios turn a mouse movement, measured as a fraction of the widget, into a shift of the
    // centre while panning.
    m_dRatioX = V.width() / F.width();
    m_dRatioY = V.height() / F.height();
    const QSizeF D = F * double(m_fZoom);
    // Limits the centre so that no gap opens at an image edge. With a view of 800 and a display of
    // 1600, the minimum is 800 / 3200 = 0.25 and the range 0.5, so the centre stays within 0.25 to
    // 0.75. An image no larger than the view is pinned to 0.5, the middle.
    auto axis = [](double view, double display, double& minimum, double& range, double centre) {
        if (view - display >= 0.0) {
            minimum = 0.5;
            range = 0.0;
        } else {
            minimum = view / (2.0 * display);
            range = 1.0 - 2.0 * minimum;
        }
        return std::clamp(centre, minimum, minimum + range);
    };
    // The limited centre is written back, so panning and OnSetZoomCenter may store values out of
    // range and rely on this step to pull them in.
    m_fPntZoomCenter.setX(axis(V.width(), D.width(), m_dCenterMinX, m_dCenterRangeX, m_fPntZoomCenter.x()));
    m_fPntZoomCenter.setY(axis(V.height(), D.height(), m_dCenterMinY, m_dCenterRangeY, m_fPntZoomCenter.y()));
    // Places the centre point of the image on the middle of the view. In the example above a
    // centre of 0.25 puts the left edge at 400 - 0.25 * 1600 = 0, flush with the view.
    m_rDisplay = QRectF(V.x() + V.width() / 2.0 - m_fPntZoomCenter.x() * D.width(),
                        V.y() + V.height() / 2.0 - m_fPntZoomCenter.y() * D.height(), D.width(), D.height());
}

// Units can be edited once 0.009 of the shorter displayed side covers 6 pixels, which means a side
// of about 667 pixels. Below that, handles would be too small to hit.
bool CStencilLabel::IsEditable() const
{
    if (m_rDisplay.isEmpty())
        return false;
    return 0.009 * std::min(m_rDisplay.width(), m_rDisplay.height()) >= 6.0;
}

// Takes the larger of the two axis ratios, so an image of 4000 by 3000 in a view of 1000 by 500
// may be zoomed to 6 times MaxPixelZoom. The result is never below 1, which keeps the range in
// SetZoom valid for small images.
float CStencilLabel::GetMaxZoom() const
{
    const QRectF V = GetImageRectF();
    const QSize image = ImageSize();
    if (V.isEmpty() || image.isEmpty())
        return 1.0f;
    const float g = GUI::MaxPixelZoom();
    const float z = std::max(g * float(image.width()) / float(V.width()), g * float(image.height()) / float(V.height()));
    return z > 1.0f ? z : 1.0f;
}

// A zoom that is not finite becomes 1, since clamping would let NaN through. The upper limit
// depends on the current view and image, and the display rectangle stays as it was until
// UpdateLayout.
void CStencilLabel::SetZoom(float zoom)
{
    m_fZoom = std::clamp(std::isfinite(zoom) ? zoom : 1.0f, 1.0f, GetMaxZoom());
}

void CStencilLabel::SetInitialZoom()
{
    const QRectF V = GetImageRectF();
    const QSize image = ImageSize();
    float s = 0.0f;
    if (!V.isEmpty() && !image.isEmpty()) {
        const QSizeF F = Helper::ScaleToAspectF(V.size(), QSizeF(image), 0);
        s = float(std::min(F.width(), F.height()));
    }
    const float z0 = s > 0.0f && 666.6667f / s > 1.0f ? 666.6667f / s : 1.0f;
    SetZoom(z0 > 1.0f ? 1.1f * z0 : 1.0f);
}

// The slider is logarithmic, so equal steps multiply the zoom by equal factors: with a maximum of
// 16, a zoom of 4 sits at 0.5. A maximum of 1 returns early because its logarithm is zero and
// would be the divisor.
float CStencilLabel::GetZoomSliderPos() const
{
    const float maximum = GetMaxZoom();
    if (maximum <= 1.0f)
        return 0.0f;
    return std::clamp(Helper::LogBase(1.1f, m_fZoom) / Helper::LogBase(1.1f, maximum), 0.0f, 1.0f);
}

// Inverse of GetZoomSliderPos: with a maximum of 16, 0.5 gives a zoom of 4. Positions outside 0 to
// 1 are held to the ends.
void CStencilLabel::SetZoomFromSlider(float t)
{
    const float P = Helper::LogBase(1.1f, GetMaxZoom());
    SetZoom(std::pow(1.1f, std::clamp(t * P, 0.0f, P)));
}

// The size of the delta is ignored; one call is one step of 1.1.
void CStencilLabel::OnWheel(int iDelta, QPoint rPos)
{
    const float factor = iDelta < 0 ? 1.0f / 1.1f : 1.1f;
    if (!GetImageRectF().isEmpty() && !m_rDisplay.isEmpty()) {
        SetZoom(factor * m_fZoom);
        // The layout has to follow the zoom before TakeMouse, which would otherwise map the
        // pointer through the old display rectangle.
        UpdateLayout();
    }
    TakeMouse(QPointF(rPos));
    // Zooming out can make units too small to edit, and placing new ones is then switched off.
    if (!IsEditable())
        emit SigSetNewStencil(false);
    emit SigUpdate();
}

void CStencilLabel::OnZoomIn()
{
    // A button click carries no position in the view, so the current cursor position stands in for
    // the wheel's.
    OnWheel(1, mapFromGlobal(QCursor::pos()));
}

void CStencilLabel::OnZoomOut()
{
    OnWheel(-1, mapFromGlobal(QCursor::pos()));
}

// The position is stored as given, even outside the image; UpdateLayout brings it into range.
void CStencilLabel::OnSetZoomCenter(QPointF rfPosRel)
{
    m_fPntZoomCenter = rfPosRel;
    emit SigUpdate();
}

// ---- coordinates ----

void CStencilLabel::TakeMouse(const QPointF& point)
{
    m_fPntMouse = ToRelativePos(point);
    m_fPntMouseImage = ToImagePos(point);
}

// Points beside the image give values below 0 or from 1 up, not clamped, so callers test the range
// themselves. With contents 1000 wide and a display of 1600 starting at -200, the middle maps to
// (500 + 200) / 1600 = 0.4375.
QPointF CStencilLabel::ToImagePos(const QPointF& point) const
{
    if (GetImageRectF().isEmpty() || m_rDisplay.isEmpty())
        return QPointF(-1.0, -1.0);
    const QPointF rel = ToRelativePos(point);
    const QRectF C = GetContentsRectF();
    return QPointF((rel.x() * C.width() - m_rDisplay.left()) / m_rDisplay.width(),
                   (rel.y() * C.height() - m_rDisplay.top()) / m_rDisplay.height());
}

QPointF CStencilLabel::ToWidgetPos(const QPointF& relative) const
{
    if (m_rDisplay.isEmpty())
        return QPointF(0.0, 0.0);
    return QPointF(float(m_rDisplay.left() + relative.x() * m_rDisplay.width()),
                   float(m_rDisplay.top() + relative.y() * m_rDisplay.height()));
}

// Radii are fractions of the shorter side, so a unit stays a circle on any aspect: 0.01 on a
// display of 1500 by 1000 is 10 pixels.
float CStencilLabel::ToWidgetRadius(float radius) const
{
    if (m_rDisplay.isEmpty())
        return 0.0f;
    return radius * float(std::min(m_rDisplay.width(), m_rDisplay.height()));
}

// A display that starts inside the view is centred by UpdateLayout, so twice its offset is the
// unused margin and the fraction becomes 1. Otherwise the hidden part gives the start: a view of
// 800 over a display of 1600 starting at -400 yields x 0.25 and width 0.5.
QRectF CStencilLabel::GetVisibleRect() const
{
    const QRectF V = GetImageRectF();
    if (V.isEmpty() || m_rDisplay.isEmpty())
        return QRectF();
    double w = V.width(), h = V.height(), x = 0.0, y = 0.0;
    const double ox = m_rDisplay.left() - V.left();
    if (ox >= 0.0)
        w -= 2.0 * ox;
    else
        x = -ox / m_rDisplay.width();
    const double oy = m_rDisplay.top() - V.top();
    if (oy >= 0.0)
        h -= 2.0 * oy;
    else
        y = -oy / m_rDisplay.height();
    return QRectF(x, y, w / m_rDisplay.width(), h / m_rDisplay.height());
}

// ---- the table ----

void CStencilLabel::ResetAll()
{
    for (CStencil* slot : m_apStencils)
        slot->Reset();
}

// AddStencil takes this count as the next free index, which holds only while the units in use fill
// the front of the table without gaps.
unsigned CStencilLabel::GetStencilCount() const
{
    unsigned n = 0;
    for (const CStencil* slot : m_apStencils)
        n += slot->m_bInUse ? 1u : 0u;
    return n;
}

// An index out of range or a free slot yields default data, so the caller cannot tell it from a
// real unit by the result.
SStencilData CStencilLabel::GetStencilData(int i)
{
    if (i >= 0 && i < eMAX_STENCILS && m_apStencils[i]->m_bInUse)
        return m_apStencils[i]->m_Data;
    m_Fallback = SStencilData();
    return m_Fallback;
}

// Marks the slot as used but neither sorts nor searches for a source. Fill indices from the front,
// since a gap would break the indexing in AddStencil and FindBestMatch.
void CStencilLabel::SetStencilData(int i, const SStencilData& data)
{
    if (i < 0 || i >= eMAX_STENCILS)
        return;
    m_apStencils[i]->m_Data = data;
    m_apStencils[i]->m_bInUse = true;
}

// The label keeps ownership, and the unit may be a free one. SortByRadius moves the pointers, so
// an index goes stale there; DeleteSelected moves the contents, so a held pointer may then show
// the next unit.
CStencil* CStencilLabel::GetStencil(int i) const
{
    return i >= 0 && i < eMAX_STENCILS ? m_apStencils[i] : nullptr;
}

int CStencilLabel::GetSelectedIndex() const
{
    for (int i = 0; i < eMAX_STENCILS; ++i)
        if (m_apStencils[i]->m_bInUse && m_apStencils[i]->IsSelected())
            return i;
    return -1;
}

int CStencilLabel::GetHoveredIndex() const
{
    for (int i = 0; i < eMAX_STENCILS; ++i)
        if (m_apStencils[i]->m_bInUse && m_apStencils[i]->IsHovered())
            return i;
    return -1;
}

// Run before a new selection is set, so that at most one unit is selected and GetSelectedIndex has
// a single answer.
void CStencilLabel::DeselectAll()
{
    for (CStencil* slot : m_apStencils)
        if (slot->m_bInUse)
            slot->Deselect();
}

void CStencilLabel::ClampAll()
{
    // Without an image every unit would fall into the corner pixel.
    const QSize image = ImageSize();
    if (image.isEmpty())
        return;
    for (CStencil* slot : m_apStencils)
        slot->Clamp(image.width(), image.height());
}

// Returns the member itself, so the next call overwrites what an earlier caller still holds. Units
// are packed: k equals the slot index only if no free slot lies before it.
SStencilArrays* CStencilLabel::GetStencilArrays()
{
    m_Arrays.Clear();
    for (const CStencil* slot : m_apStencils) {
        if (!slot->m_bInUse)
            continue;
        const unsigned k = m_Arrays.uCount++;
        m_Arrays.afDstX[k] = float(slot->m_Data.fPntDstPosRel.x());
        m_Arrays.afDstY[k] = float(slot->m_Data.fPntDstPosRel.y());
        m_Arrays.afSrcX[k] = float(slot->m_Data.fPntSrcPosRel.x());
        m_Arrays.afSrcY[k] = float(slot->m_Data.fPntSrcPosRel.y());
        m_Arrays.afRadius[k] = slot->m_Data.fRadiusRel;
    }
    return &m_Arrays;
}

// ---- editing ----

void CStencilLabel::FindBestMatch(int i)
{
    if (i < 0 || i >= eMAX_STENCILS || !m_apStencils[i]->m_bInUse || !m_pPainter || !m_pPainter->HasImage())
        return;
    CStencil* slot = m_apStencils[i];
    if (!slot->m_Data.bFindBestMatch)
        return;
    const SStencilArrays* a = GetStencilArrays();
    // The slot index is passed on as an index into the packed arrays, so one beyond their count
    // must not reach the engine.
    if (unsigned(i) >= a->uCount)
        return;
    const Helper::SImageDataRef& image = m_pPainter->Image();
    MP_UI_SetStencilQuality(m_pPainter->Quality());
    float x = -1.0f, y = -1.0f;
    // Coarse to fine on the image's pyramid: an edit on a large photograph
    // takes a fraction of a second, not the seconds of a full search.
    const unsigned short* pyramid = m_pPainter->SearchPyramid();
    const int result =
        MP_StencilFindBestMatchCoarse(int(a->uCount), i, a->afDstX, a->afDstY, a->afRadius, image.m_Size.width(),
                                      image.m_Size.height(), image.m_pData, pyramid, &x, &y);
    // On failure the old source stays and the automatic search is switched off for this unit, so
    // later edits do not retry it.
    if (result == 0)
        slot->m_Data.fPntSrcPosRel = QPointF(x, y);
    else
        slot->m_Data.bFindBestMatch = false;
    slot->m_bInUse = true;
    emit SigCreatePixmap();
}

// A changed target alters the pixels that other units may copy from. Each unit whose source circle
// touches the target circle of unit i is searched again, in one pass; sources moved by this do not
// set off further ones.
void CStencilLabel::UpdateOverlappingSources(int i)
{
    if (i < 0 || i >= eMAX_STENCILS || !m_apStencils[i]->m_bInUse)
        return;
    // Measured in image pixels: the view keeps the aspect, so this is the
    // view's test without its rounding, and it needs no layout.
    const QSize image = ImageSize();
    const double W = std::max(image.width(), 1), H = std::max(image.height(), 1), S = std::min(W, H);
    const CStencil* unit = m_apStencils[i];
    for (int j = 0; j < eMAX_STENCILS; ++j) {
        const CStencil* other = m_apStencils[j];
        if (j == i || !other->m_bInUse)
            continue;
        // Distances are scaled per axis, radii by the shorter side. On 2000 by 1000 pixels, an x
        // offset of 0.02 is 40 pixels, and radii of 0.02 and 0.03 reach 50, so the circles
        // overlap.
        const double dx = (other->m_Data.fPntSrcPosRel.x() - unit->m_Data.fPntDstPosRel.x()) * W;
        const double dy = (other->m_Data.fPntSrcPosRel.y() - unit->m_Data.fPntDstPosRel.y()) * H;
        if (std::hypot(dx, dy) <= (double(other->m_Data.fRadiusRel) + double(unit->m_Data.fRadiusRel)) * S)
            FindBestMatch(j);
    }
}

// Returns the unit's index after sorting, or eMAX_STENCILS when the table is full, which callers
// must check before indexing.
unsigned CStencilLabel::AddStencil(const QPointF& target)
{
    const unsigned n = GetStencilCount();
    if (n >= unsigned(eMAX_STENCILS))
        return n;
    CStencil* slot = m_apStencils[n];
    slot->m_Data = m_pPainter ? m_pPainter->GetNewStencilTemplate() : SStencilData();
    slot->m_Data.fPntDstPosRel = target;
    slot->m_bInUse = true;
    // Both searches come before the sort, while n still names the new unit.
    FindBestMatch(int(n));
    UpdateOverlappingSources(int(n));
    SortByRadius();
    // Sorting may have moved the unit, so it is found again by its pointer. Added to radii 0.05
    // and 0.03, a unit of 0.04 starts at index 2 and ends at 1.
    for (int i = 0; i < eMAX_STENCILS; ++i)
        if (m_apStencils[i] == slot)
            return unsigned(i);
    return n;
}

// Orders the units in use from large to small. DrawStencils thus paints small units over large
// ones, and UpdateHover, going backwards, tries the small ones first, so a large unit does not
// hide one inside it.
void CStencilLabel::SortByRadius()
{
    // Slots are swapped whole, handles included, so a selection stays with
    // its unit.
    for (int i = 0; i < eMAX_STENCILS - 1; ++i) {
        if (!m_apStencils[i]->m_bInUse)
            continue;
        for (int j = i + 1; j < eMAX_STENCILS; ++j)
            if (m_apStencils[j]->m_bInUse && m_apStencils[j]->m_Data.fRadiusRel > m_apStencils[i]->m_Data.fRadiusRel)
                std::swap(m_apStencils[i], m_apStencils[j]);
    }
}

// Moves the later units down by one slot, which keeps the table free of gaps and in radius order.
void CStencilLabel::DeleteSelected()
{
    const int s = GetSelectedIndex();
    if (s < 0)
        return;
    for (int k = s; k < eMAX_STENCILS - 1; ++k) {
        m_apStencils[k]->Reset();
        m_apStencils[k]->CopyFrom(*m_apStencils[k + 1]);
    }
    m_apStencils[eMAX_STENCILS - 1]->Reset();
    // Selects the nearest unit before the deleted one, wrapping to the end. If slot 0 of three is
    // deleted, the walk goes from 499 down to slot 1, now the last in use. An empty table ends
    // with no selection.
    int i = s - 1;
    for (int step = 0; step < eMAX_STENCILS; ++step, --i) {
        if (i < 0)
            i = eMAX_STENCILS - 1;
        DeselectAll();
        if (m_apStencils[i]->m_bInUse) {
            m_apStencils[i]->m_pDstHandle->m_bSelected = true;
            break;
        }
    }
    emit SigCreatePixmap();
}

// Steps through the table in a circle and skips free slots. Passing -1 with next starts at slot 0;
// without next it wraps to the last slot. A lone unit is reached again on the final step.
void CStencilLabel::SelectOther(int i, bool next)
{
    for (int step = 0; step < eMAX_STENCILS; ++step) {
        i = next ? i + 1 : i - 1;
        DeselectAll();
        if (i < 0 || i >= eMAX_STENCILS)
            i = next ? 0 : eMAX_STENCILS - 1;
        if (m_apStencils[i]->m_bInUse) {
            m_apStencils[i]->m_pDstHandle->m_bSelected = true;
            return;
        }
    }
}

void CStencilLabel::MoveSelected(const QPoint& offset)
{
    const int s = GetSelectedIndex();
    const QSize image = ImageSize();
    if (s < 0 || image.isEmpty())
        return;
    CStencil* slot = m_apStencils[s];
    slot->m_Data.fPntDstPosRel += QPointF(double(offset.x()) / image.width(), double(offset.y()) / image.height());
    FindBestMatch(s);
    UpdateOverlappingSources(s);
}

// The selected unit is tried first, so that a smaller unit lying over it cannot take the pointer
// from it. The others follow from the last slot, and the loop stops once one is hovered.
void CStencilLabel::UpdateHover(const QPointF& point, const QPointF& imagePos, bool held)
{
    for (CStencil* slot : m_apStencils)
        if (slot->m_bInUse) {
            slot->m_pDstHandle->m_bHovered = false;
            slot->m_pSrcHandle->m_bHovered = false;
        }
    const int s = GetSelectedIndex();
    if (s >= 0) {
        m_apStencils[s]->m_pDstHandle->Update(point, imagePos, held);
        m_apStencils[s]->m_pSrcHandle->Update(point, imagePos, held);
    }
    for (int i = eMAX_STENCILS - 1; i >= 0; --i) {
        if (GetHoveredIndex() >= 0)
            break;
        if (m_apStencils[i]->m_bInUse) {
            m_apStencils[i]->m_pDstHandle->Update(point, imagePos, held);
            m_apStencils[i]->m_pSrcHandle->Update(point, imagePos, held);
        }
    }
}

// ---- mouse ----

void CStencilLabel::mousePressEvent(QMouseEvent* event)
{
    const QPointF point = event->position();
    TakeMouse(point);
    // A press beside the image only drops the selection, whichever button it was.
    if (!InsideUnitSquare(m_fPntMouseImage)) {
        DeselectAll();
    } else if (event->button() == Qt::LeftButton) {
        DeselectAll();
        if (m_pPainter && m_pPainter->m_bNewStencilMode) {
            // The mode ends with the first press, so each activation places at most one unit.
            emit SigSetNewStencil(false);
            if (IsEditable()) {
                const unsigned i = AddStencil(m_fPntMouseImage);
                if (i < unsigned(eMAX_STENCILS)) {
                    // The new unit has not seen the pointer yet; its handles get their hover state
                    // before Press is called.
                    UpdateHover(point, m_fPntMouseImage, true);
                    m_apStencils[i]->Press(m_fPntMouseImage);
                }
            }
        } else {
            // The hover state comes from earlier mouse moves. Pressing on free image area starts a
            // pan, while pressing on a unit too small to edit does neither.
            const int hovered = GetHoveredIndex();
            if (hovered < 0) {
                m_bPanning = true;
                m_fPntPanStart = m_fPntMouse;
            } else if (IsEditable()) {
                m_apStencils[hovered]->Press(m_fPntMouseImage);
            }
        }
    } else if (event->button() == Qt::RightButton) {
        m_bRightButtonCompare = true;
        emit SigCreatePixmap();
    }
    emit SigUpdate();
    GUI::CBaseLabel::mousePressEvent(event);
}

void CStencilLabel::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF point = event->position();
    TakeMouse(point);
    if (m_bPanning && m_fZoom > 0.0f) {
        // The centre moves against the drag, so the image follows the pointer: a drag of 0.1 at
        // zoom 2 and ratio 1 shifts it by 0.05. The start is renewed on each move, so the next
        // movement counts from the limited centre and turning back at an edge works at once.
        const QPointF d = m_fPntMouse - m_fPntPanStart;
        m_fPntZoomCenter.rx() -= d.x() * m_dRatioX / m_fZoom;
        m_fPntZoomCenter.ry() -= d.y() * m_dRatioY / m_fZoom;
        m_fPntPanStart = m_fPntMouse;
    } else if (!m_bPanning && IsEditable()) {
        UpdateHover(point, m_fPntMouseImage, (event->buttons() & Qt::LeftButton) != 0);
    }
    emit SigUpdate();
    GUI::CBaseLabel::mouseMoveEvent(event);
}

void CStencilLabel::mouseReleaseEvent(QMouseEvent* event)
{
    const bool panned = m_bPanning;
    // After anything but a pan, the selected unit may have a new target, so its source and those
    // overlapping it are searched again.
    if (!m_bPanning) {
        const int s = GetSelectedIndex();
        if (s >= 0) {
            FindBestMatch(s);
            UpdateOverlappingSources(s);
        }
    }
    m_bPanning = false;
    m_fPntPanStart = QPointF(0.0, 0.0);
    if (m_bRightButtonCompare) {
        // Cleared before the signal, so that a receiver asking IsComparing already gets false.
        m_bRightButtonCompare = false;
        emit SigCreatePixmap();
    } else if (!panned) {
        emit SigCreatePixmap();
    }
    emit SigUpdate();
    GUI::CBaseLabel::mouseReleaseEvent(event);
}

// On an editable unit only handle 2 reacts. Anywhere else, and on units too small to edit, the
// double click resets the zoom to 1.
void CStencilLabel::mouseDoubleClickEvent(QMouseEvent* event)
{
    const int hovered = GetHoveredIndex();
    if (IsEditable() && hovered >= 0) {
        if (m_apStencils[hovered]->GetHoveredHandle() == 2)
            emit SigToggleBestMatch();
    } else {
        SetZoom(1.0f);
        emit SigUpdate();
    }
    GUI::CBaseLabel::mouseDoubleClickEvent(event);
}

void CStencilLabel::wheelEvent(QWheelEvent* event)
{
    OnWheel(event->angleDelta().y(), event->position().toPoint());
    GUI::CBaseLabel::wheelEvent(event);
}

void CStencilLabel::enterEvent(QEnterEvent* event)
{
    m_bMouseInView = true;
    emit SigUpdate();
    GUI::CBaseLabel::enterEvent(event);
}

void CStencilLabel::leaveEvent(QEvent* event)
{
    m_bMouseInView = false;
    emit SigUpdate();
    GUI::CBaseLabel::leaveEvent(event);
}

// ---- painting ----

void CStencilLabel::paintEvent(QPaintEvent* /*event*/)
{
    // The pixmap is non-null only with a painter, which is why m_pPainter is used below without
    // another check.
    const QPixmap* pixmap = m_pPainter ? m_pPainter->GetPixmap(0) : nullptr;
    const QRectF V = GetImageRectF();
    if (!pixmap || pixmap->isNull() || V.isEmpty() || m_rDisplay.isEmpty() || m_rImage.isEmpty())
        return;
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(contentsRect(), GUI::GetBackgroundColor());
    GUI::DrawBorderFrame(this, &painter);
    // A zoomed image reaches beyond the view, and this clip keeps it off the border frame.
    painter.setClipRect(V);
    painter.drawPixmap(m_rDisplay, *pixmap, m_rImage);
    if (m_pPainter->m_bMouseInside) {
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        // Handles near an image edge are cut off there, not drawn into the empty margin.
        painter.setClipRect(V.intersected(m_rDisplay));
        DrawStencils(painter);
        DrawNewStencilPreview(painter);
    }
}

// Three passes put plain units at the bottom, hovered ones above and the selected one on top; a
// unit that is both counts as selected.
void CStencilLabel::DrawStencils(QPainter& painter) const
{
    for (int pass = 0; pass < 3; ++pass)
        for (const CStencil* slot : m_apStencils) {
            if (!slot->m_bInUse)
                continue;
            const int kind = slot->IsSelected() ? 2 : slot->IsHovered() ? 1 : 0;
            if (kind == pass)
                slot->Draw(painter);
        }
}

// Shows where and how large the next unit would be, taking the radius from the template that
// AddStencil uses.
void CStencilLabel::DrawNewStencilPreview(QPainter& painter) const
{
    if (!m_pPainter || !m_pPainter->m_bNewStencilMode || !m_bMouseInView || !InsideUnitSquare(m_fPntMouseImage))
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(QColor(255, 255, 255), 1, Qt::SolidLine));
    const QPoint centre = ToWidgetPos(m_fPntMouseImage).toPoint();
    const int r = int(std::lround(ToWidgetRadius(m_pPainter->GetNewStencilTemplate().fRadiusRel)));
    GUI::DrawShadowedCircle(painter, centre, r, 2);
    painter.restore();
}

// ---- radar ----

CStencilPainterRadarLabel::CStencilPainterRadarLabel(CStencilPainter* painter)
    : GUI::CBaseLabel(painter)
    , m_pPainter(painter)
{
    setMouseTracking(true);
}

CStencilPainterRadarLabel::~CStencilPainterRadarLabel() = default;

void CStencilPainterRadarLabel::UpdateLayout()
{
    m_rContents = m_rImage = m_rDisplay = QRectF();
    const QRectF C = GetContentsRectF();
    const QSize image = m_pPainter && m_pPainter->HasImage() ? m_pPainter->Image().m_Size : QSize();
    if (C.isEmpty() || image.isEmpty())
        return;
    m_rContents = C;
    m_rImage = QRectF(0.0, 0.0, image.width(), image.height());
    // The 6 pixels leave a margin of at least 3 on each side. A fit of 200 by 100 in contents of
    // 206 by 156 starts at (3, 28).
    const QSizeF fit = Helper::ScaleToAspectF(QSizeF(C.width() - 6.0, C.height() - 6.0), QSizeF(image), 0);
    if (fit.isEmpty())
        return;
    const double x = std::max(0.0, C.width() - fit.width()) / 2.0;
    const double y = std::max(0.0, C.height() - fit.height()) / 2.0;
    m_rDisplay = QRectF(QPointF(x, y), fit);
}

// The image is centred, so its width plus twice its left offset restores the contents width: 200 +
// 2 * 3 = 206, and the middle maps to (103 - 3) / 200 = 0.5.
QPointF CStencilPainterRadarLabel::ToImagePos(const QPointF& point) const
{
    if (m_rDisplay.isEmpty())
        return QPointF(-1.0, -1.0);
    const QPointF p = ToRelativePos(point);
    return QPointF((p.x() * (m_rDisplay.width() + 2.0 * m_rDisplay.left()) - m_rDisplay.left()) / m_rDisplay.width(),
                   (p.y() * (m_rDisplay.height() + 2.0 * m_rDisplay.top()) - m_rDisplay.top()) / m_rDisplay.height());
}

QRectF CStencilPainterRadarLabel::ToRadarRect(const QRectF& relative) const
{
    return QRectF(relative.x() * m_rDisplay.width() + m_rDisplay.left(),
                  relative.y() * m_rDisplay.height() + m_rDisplay.top(), relative.width() * m_rDisplay.width(),
                  relative.height() * m_rDisplay.height());
}

void CStencilPainterRadarLabel::paintEvent(QPaintEvent* /*event*/)
{
    const QPixmap* pixmap = m_pPainter ? m_pPainter->GetPixmap(1) : nullptr;
    if (!pixmap || pixmap->isNull() || m_rImage.isEmpty() || m_rDisplay.isEmpty())
        return;
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.fillRect(contentsRect(), GUI::GetBackgroundColor());
    painter.drawPixmap(m_rDisplay, *pixmap, m_rImage);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setPen(QPen(QColor(255, 255, 255), 1, Qt::SolidLine));
    QRectF r = ToRadarRect(m_pPainter->m_pLabel->GetVisibleRect());
    // A pen of width 1 makes the outline one pixel larger than the rectangle, so one is taken off
    // each side.
    r.setWidth(r.width() - 1.0);
    r.setHeight(r.height() - 1.0);
    // At high zoom the frame would shrink to a dot, so a cross marks its centre.
    if (r.width() < 5.0 || r.height() < 5.0)
        GUI::DrawCross(painter, r.center(), 6.0f);
    else
        painter.drawRect(r);
}

// Any button moves the main view to the pressed point. Points beside the image are sent as they
// are, since the receiving view limits its centre in UpdateLayout.
void CStencilPainterRadarLabel::mousePressEvent(QMouseEvent* event)
{
    m_bPressed = true;
    emit SigSetZoomCenter(ToImagePos(event->position()));
    GUI::CBaseLabel::mousePressEvent(event);
}

void CStencilPainterRadarLabel::mouseMoveEvent(QMouseEvent* event)
{
    // Mouse tracking also reports moves without a button, and those must not move the view.
    if (m_bPressed)
        emit SigSetZoomCenter(ToImagePos(event->position()));
    GUI::CBaseLabel::mouseMoveEvent(event);
}

void CStencilPainterRadarLabel::mouseReleaseEvent(QMouseEvent* event)
{
    m_bPressed = false;
    GUI::CBaseLabel::mouseReleaseEvent(event);
}

void CStencilPainterRadarLabel::wheelEvent(QWheelEvent* event)
{
    emit SigWheel(event->angleDelta().y(), event->position().toPoint());
    GUI::CBaseLabel::wheelEvent(event);
}
