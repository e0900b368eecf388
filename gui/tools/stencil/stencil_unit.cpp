// Correction units: their record and file keys, a slot's clamp, hover,
// press and drawing.

#include "gui/tools/stencil/stencil_unit.h"

#include "foundation/drawing.h"
#include "gui/tools/stencil/stencil_label.h"
#include "gui/tools/stencil/stencil_painter.h"

#include <QPainter>
#include <QSettings>

#include <algorithm>
#include <cmath>

// ---- SStencilData ----

void SStencilData::Save(QSettings& settings) const
{
    // Load reads these same key names, so a key renamed on one side only is silently treated as
    // absent there and the field keeps its old value.
    settings.setValue(QStringLiteral("bFindBestMatch"), bFindBestMatch);
    settings.setValue(QStringLiteral("fRadiusRel"), fRadiusRel);
    settings.setValue(QStringLiteral("fOpacity"), fOpacity);
    settings.setValue(QStringLiteral("fPntDstPosRel"), fPntDstPosRel);
    settings.setValue(QStringLiteral("fPntSrcPosRel"), fPntSrcPosRel);
}

void SStencilData::Load(QSettings& settings)
{
    // Each current value is handed in as the default, so the result depends on what the record
    // held before; CStencil::Import therefore resets it first. No range is checked here, that is
    // left to SanitizedStencil.
    bFindBestMatch = settings.value(QStringLiteral("bFindBestMatch"), bFindBestMatch).toBool();
    fRadiusRel = settings.value(QStringLiteral("fRadiusRel"), fRadiusRel).toFloat();
    fOpacity = settings.value(QStringLiteral("fOpacity"), fOpacity).toFloat();
    fPntDstPosRel = settings.value(QStringLiteral("fPntDstPosRel"), fPntDstPosRel).toPointF();
    fPntSrcPosRel = settings.value(QStringLiteral("fPntSrcPosRel"), fPntSrcPosRel).toPointF();
}

namespace {

double SaneCoordinate(double value, double fallback)
{
    // The finite test has to come first: std::clamp would return a NaN unchanged. An infinite
    // value takes the fallback too, not the nearer edge.
    return std::isfinite(value) ? std::clamp(value, 0.0, 1.0) : fallback;
}

} // namespace

SStencilData SanitizedStencil(const SStencilData& data)
{
    const SStencilData defaults;
    SStencilData out = data;
    // With the limits 0.009 and 0.05 a radius of 0.2 becomes 0.05, 0.001 becomes 0.009, and NaN
    // becomes the default 0.025.
    out.fRadiusRel = std::isfinite(data.fRadiusRel)
                         ? std::clamp(data.fRadiusRel, c_fStencilMinRadius, c_fStencilMaxRadius)
                         : defaults.fRadiusRel;
    if (!std::isfinite(data.fOpacity))
        out.fOpacity = defaults.fOpacity;
    out.fPntDstPosRel = QPointF(SaneCoordinate(data.fPntDstPosRel.x(), defaults.fPntDstPosRel.x()),
                                SaneCoordinate(data.fPntDstPosRel.y(), defaults.fPntDstPosRel.y()));
    out.fPntSrcPosRel = QPointF(SaneCoordinate(data.fPntSrcPosRel.x(), defaults.fPntSrcPosRel.x()),
                                SaneCoordinate(data.fPntSrcPosRel.y(), defaults.fPntSrcPosRel.y()));
    return out;
}

void SStencilArrays::Clear()
{
    // All 500 entries are zeroed, not just the first uCount, so nothing of a longer earlier list
    // remains.
    uCount = 0;
    std::fill(std::begin(afDstX), std::end(afDstX), 0.0f);
    std::fill(std::begin(afDstY), std::end(afDstY), 0.0f);
    std::fill(std::begin(afSrcX), std::end(afSrcX), 0.0f);
    std::fill(std::begin(afSrcY), std::end(afSrcY), 0.0f);
    std::fill(std::begin(afRadius), std::end(afRadius), 0.0f);
}

// ---- CStencilHandle ----

CStencilHandle::CStencilHandle(CStencil* stencil, EType type)
    : m_pStencil(stencil)
    , m_eType(type)
{
}

// Ends hover and drag only; the centre belongs to the unit's data and is not touched.
void CStencilHandle::Reset()
{
    m_bHovered = false;
    m_bSelected = false;
    m_fPntGrabOffset = QPointF(0.0, 0.0);
}

// A handle stores no position of its own. Whatever rewrites the unit's m_Data, such as CopyFrom,
// Import or Clamp, moves its handles as well.
QPointF CStencilHandle::GetCentre() const
{
    return m_eType == eHT_DST ? m_pStencil->m_Data.fPntDstPosRel : m_pStencil->m_Data.fPntSrcPosRel;
}

void CStencilHandle::SetCentre(const QPointF& centre)
{
    if (m_eType == eHT_DST)
        m_pStencil->m_Data.fPntDstPosRel = centre;
    else
        m_pStencil->m_Data.fPntSrcPosRel = centre;
}

// Takes the same pointer position twice: point in widget pixels for the hover test, imagePos in
// relative image coordinates for the drag.
void CStencilHandle::Update(const QPointF& point, const QPointF& imagePos, bool held)
{
    const CStencilLabel* view = m_pStencil->m_pView;
    const bool inside = imagePos.x() >= 0.0 && imagePos.x() < 1.0 && imagePos.y() >= 0.0 && imagePos.y() < 1.0;
    // A target is tested whenever the pointer is over the image. A source is tested only while
    // sources are shown or its unit is selected; otherwise m_bHovered keeps its earlier value.
    if ((m_eType == eHT_DST && inside) || view->SourcesShown() || m_pStencil->IsSelected()) {
        const QPointF centre = view->ToWidgetPos(GetCentre());
        const float radius = view->ToWidgetRadius(m_pStencil->m_Data.fRadiusRel);
        m_bHovered = std::hypot(point.x() - centre.x(), point.y() - centre.y()) <= double(radius);
    }
    if (m_bSelected && held) {
        // The offset taken at the press keeps the disc from jumping to the pointer: centre 0.40
        // pressed at 0.42 gives 0.02, and a move to 0.52 puts the centre at 0.50. The result may
        // lie outside the image until CStencil::Clamp runs.
        SetCentre(imagePos - m_fPntGrabOffset);
        // Holding the source handle means the user picks the source, so the automatic match is
        // switched off for this unit.
        if (m_eType == eHT_SRC)
            m_pStencil->m_Data.bFindBestMatch = false;
    }
}

// Relies on m_bHovered from the last Update, so Update must have run for the current pointer
// position before the press is passed on.
void CStencilHandle::Press(const QPointF& imagePos)
{
    if (m_bHovered) {
        m_bSelected = true;
        m_fPntGrabOffset = imagePos - GetCentre();
    } else {
        m_bSelected = false;
        m_fPntGrabOffset = QPointF(0.0, 0.0);
    }
}

QPen CStencilHandle::GetPen() const
{
    return m_pStencil->GetPen();
}

void CStencilHandle::Draw(QPainter& painter) const
{
    const CStencilLabel* view = m_pStencil->m_pView;
    painter.save();
    painter.setPen(GetPen());
    const QPointF centre = view->ToWidgetPos(GetCentre());
    const QPoint c = centre.toPoint();
    const int r = int(std::lround(view->ToWidgetRadius(m_pStencil->m_Data.fRadiusRel)));
    if (!view->IsEditable()) {
        GUI::DrawShadowedCross(painter, centre, 6.0f, 2);
    } else if (m_eType == eHT_DST) {
        GUI::DrawShadowedCircle(painter, c, r, 2);
    } else {
        // Eight arcs of 22 degrees, one every 45, make a dashed circle that tells the source from
        // the solid target. Starting at -11 centres them on 0, 45, 90 and so on.
        for (int k = 0; k < 8; ++k)
            GUI::DrawShadowedArc(painter, c, r, -11 + 45 * k, 22, 2);
        // A source placed by hand gets four diagonal marks, each from a corner of the circle's
        // bounding square halfway to the centre: with r = 20 from offset (20, 20) to (10, 10).
        if (!m_pStencil->m_Data.bFindBestMatch) {
            static const int c_aDirections[4][2] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
            for (const auto& d : c_aDirections) {
                const QPointF outer(centre.x() + r * d[0], centre.y() + r * d[1]);
                const QPointF inner = (outer + centre) / 2.0;
                GUI::DrawShadowedLine(painter, QLine(outer.toPoint(), inner.toPoint()), 2);
            }
        }
    }
    painter.restore();
}

// ---- CStencil ----

CStencil::CStencil(CStencilLabel* view)
    : m_pView(view)
    , m_pDstHandle(new CStencilHandle(this, CStencilHandle::eHT_DST))
    , m_pSrcHandle(new CStencilHandle(this, CStencilHandle::eHT_SRC))
{
}

CStencil::~CStencil()
{
    delete m_pDstHandle;
    delete m_pSrcHandle;
}

void CStencil::Reset()
{
    m_bInUse = false;
    m_Data = SStencilData();
    m_pDstHandle->Reset();
    m_pSrcHandle->Reset();
}

void CStencil::Clamp(int width, int height)
{
    if (!m_bInUse)
        return;
    // At least 1, so that the divisions below stay defined for an empty image.
    const double W = std::max(width, 1);
    const double H = std::max(height, 1);
    const double S = std::min(W, H);
    // Must precede the clamps below, which need finite numbers.
    m_Data = SanitizedStencil(m_Data);
    const double r = m_Data.fRadiusRel;
    // The target centre stays on a pixel: at a width of 1000 the largest x is 0.999, not 1.0. Its
    // disc may reach over the edge, unlike that of the source.
    m_Data.fPntDstPosRel = QPointF(std::clamp(m_Data.fPntDstPosRel.x(), 0.0, (W - 1.0) / W),
                                   std::clamp(m_Data.fPntDstPosRel.y(), 0.0, (H - 1.0) / H));
    // The whole source disc inside the image (a disc wider than the image
    // sits in the middle).
    const double mx = std::min(r * S / W, 0.5);
    // The radius refers to the shorter side, so it is rescaled for each axis: in a 3000 x 2000
    // image 0.05 is 100 pixels, a margin of 0.033 in x and 0.05 in y. The cap at 0.5 keeps the
    // lower bound from passing the upper one, as std::clamp requires.
    const double my = std::min(r * S / H, 0.5);
    m_Data.fPntSrcPosRel = QPointF(std::clamp(m_Data.fPntSrcPosRel.x(), mx, 1.0 - mx),
                                   std::clamp(m_Data.fPntSrcPosRel.y(), my, 1.0 - my));
}

void CStencil::Export(QSettings& settings) const
{
    settings.setValue(QStringLiteral("m_bInUse"), m_bInUse);
    m_Data.Save(settings);
}

void CStencil::Import(QSettings& settings)
{
    m_bInUse = settings.value(QStringLiteral("m_bInUse"), false).toBool();
    if (m_bInUse) {
        // Starts from the defaults so that absent keys do not inherit values from the slot's
        // previous unit. A slot read as unused keeps its old data, which Draw and Clamp ignore.
        m_Data = SStencilData();
        m_Data.Load(settings);
    }
}

int CStencil::GetHoveredHandle() const
{
    if (!m_bInUse)
        return 0;
    if (m_pSrcHandle->m_bHovered)
        return 2;
    return m_pDstHandle->m_bHovered ? 1 : 0;
}

bool CStencil::IsHovered() const
{
    return m_pDstHandle->m_bHovered || m_pSrcHandle->m_bHovered;
}

// One selected handle selects the whole unit, which also makes its source handle visible and open
// to the hover test.
bool CStencil::IsSelected() const
{
    return m_pDstHandle->m_bSelected || m_pSrcHandle->m_bSelected;
}

// The grab offset may stay, since the next Press writes it anew.
void CStencil::Deselect()
{
    m_pDstHandle->m_bSelected = false;
    m_pSrcHandle->m_bSelected = false;
}

void CStencil::CopyFrom(const CStencil& other)
{
    // Hover and selection stay with each slot's own handles, and the handle pointers are not
    // copied because each slot deletes its own pair.
    m_bInUse = other.m_bInUse;
    m_Data = other.m_Data;
}

void CStencil::Press(const QPointF& imagePos)
{
    // While the view has a selection neither handle sees the press. The view is asked again before
    // the source, so that a press just taken by the target does not select both where the discs
    // overlap.
    if (!m_pView->HasSelection())
        m_pDstHandle->Press(imagePos);
    if (!m_pView->HasSelection())
        m_pSrcHandle->Press(imagePos);
}

QPen CStencil::GetPen() const
{
    QColor colour(0xA0, 0xA0, 0xA0);
    if (m_pView->IsEditable()) {
        // Selection outranks hover; outside edit mode the pen stays grey.
        if (IsSelected())
            colour = QColor(0xFF, 0xFF, 0xFF);
        else if (IsHovered())
            colour = QColor(0xE0, 0xE0, 0x64);
    }
    QPen pen(colour);
    pen.setStyle(Qt::SolidLine);
    pen.setWidth(1);
    return pen;
}

void CStencil::Draw(QPainter& painter) const
{
    if (!m_bInUse)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPointF src = m_pView->ToWidgetPos(m_Data.fPntSrcPosRel);
    QPointF dst = m_pView->ToWidgetPos(m_Data.fPntDstPosRel);
    if (m_pView->IsEditable()) {
        const double r = m_pView->ToWidgetRadius(m_Data.fRadiusRel);
        const double length = std::hypot(dst.x() - src.x(), dst.y() - src.y());
        // Overlapping or touching discs leave no gap to bridge, so the line shrinks to a point.
        // This branch also catches coinciding centres, where the division by length below would
        // fail.
        if (length <= 2.0 * r) {
            src = dst;
        } else {
            // Pulls both ends back to the disc edges: centres 100 pixels apart with r = 20 leave a
            // line from 20 to 80. Outside edit mode the line runs from centre to centre.
            const QPointF unit = (dst - src) / length;
            src += unit * r;
            dst -= unit * r;
        }
    }
    if (m_pView->SourcesShown() || IsHovered() || IsSelected()) {
        painter.setPen(GetPen());
        GUI::DrawShadowedLine(painter, QLine(src.toPoint(), dst.toPoint()), 2);
        m_pSrcHandle->Draw(painter);
        m_pDstHandle->Draw(painter);
    } else {
        m_pDstHandle->Draw(painter);
    }
    painter.restore();
}
