/*
 * Turns pointer input into changes of one light's relative position and radius, and paints the
 * handle that shows them. Reads and writes go through GetEffect, which looks the record up anew
 * for each call, so a handle holds no pointer to it between events. Mouse moves set a hover state,
 * a press turns that hover into a drag, and moves and the release then write through Move or
 * SetRadius. Pixels and relative values are converted by the image view, and m_bChanged tells
 * whether the current drag has altered the record.
 */
#include "gui/tools/selectivepainter/sepa_light_handle.h"

#include "foundation/helper_math.h"
#include "gui/tools/selectivepainter/sepa_effect_params.h"
#include "gui/tools/selectivepainter/sepa_image.h"
#include "gui/tools/selectivepainter/sepa_mask_container.h"
#include "gui/tools/selectivepainter/sepa_mask_controls.h"
#include "gui/tools/selectivepainter/sepa_selective_painter.h"
#include "gui/widgets/gui_buttongroup.h"

#include <QLineF>
#include <QPainter>
#include <QRect>

#include <algorithm>
#include <cmath>

namespace {

const QColor c_LightHandleDark(46, 46, 46);
const QColor c_LightHandleHover(224, 224, 100);
const QColor c_LightHandleIdle(160, 160, 160);

// Hover is tested before dragging, and a part that is neither is grey. While the ring is dragged,
// for example, the centre is drawn idle.
QColor LightHandleStateColor(int dragMode, int over, int dragging)
{
    if (dragMode == over)
        return c_LightHandleHover;
    if (dragMode == dragging)
        return QColor(Qt::white);
    return c_LightHandleIdle;
}

} // namespace

SSePa_MaskEffectParam* CSePa_LightHandle::GetEffect() const
{
    if (m_iIdx < 0 || m_iIdx >= SSePa_MaskEffectParam::kLights || m_pImage == nullptr)
        return nullptr;
    CSelectivePainter* owner = m_pImage->GetOwner();
    CSePa_MaskContainer* masks = owner != nullptr ? owner->GetMaskContainer() : nullptr;
    if (masks == nullptr)
        return nullptr;
    const CSePa_MaskDescription selected = masks->GetSelectedMask();
    if (!selected.isValid() || selected.m_eType != CSePa_MaskDescription::e3D)
        return nullptr;
    // An unknown description yields a spare record instead of a null, so the kind has to be
    // compared before the record may be used as the 3D one.
    SSePa_MaskEffectParam& effect = masks->GetEffectParam(selected);
    if (effect.m_iKind != int(SSePa_ParamBase::eKIND_TYPE_FIRST) + int(CSePa_MaskDescription::e3D))
        return nullptr;
    const CSePa_MaskBuffer& mask = masks->GetMask(selected);
    if (mask.GetParam() == nullptr || !mask.GetParam()->bActive)
        return nullptr;
    return &effect;
}

// Outside the 3D context the result is (-1, -1), which is still an ordinary point to GetDistance.
// That is why the hit tests ask GetEffect first.
QPoint CSePa_LightHandle::GetCenter() const
{
    const SSePa_MaskEffectParam* effect = GetEffect();
    if (effect == nullptr)
        return QPoint(-1, -1);
    return m_pImage->RelToPixel(effect->pfPntLIGHT_PositionRel[m_iIdx], true);
}

int CSePa_LightHandle::GetRadius() const
{
    const SSePa_MaskEffectParam* effect = GetEffect();
    return effect != nullptr ? m_pImage->LengthRelToPixel(effect->pfLIGHT_RadiusRel[m_iIdx], true) : 0;
}

int CSePa_LightHandle::GetDistance(const QPoint& point) const
{
    return Helper::DistanceRounded(point, GetCenter());
}

bool CSePa_LightHandle::IsOnCenter(const QPoint& point) const
{
    return GetEffect() != nullptr && GetDistance(point) <= kHitDistance;
}

// The band is open at both ends: with a radius of 100, distances 86 to 114 hit and 85 or 115 miss.
// The centre test includes its limit of 15.
bool CSePa_LightHandle::IsOnRing(const QPoint& point) const
{
    return GetEffect() != nullptr && std::abs(GetRadius() - GetDistance(point)) < kHitDistance;
}

QColor CSePa_LightHandle::GetColor() const
{
    const SSePa_MaskEffectParam* effect = GetEffect();
    return effect != nullptr ? effect->pColLIGHT_Color[m_iIdx] : QColor(Qt::black);
}

bool CSePa_LightHandle::IsLightActive() const
{
    const SSePa_MaskEffectParam* effect = GetEffect();
    return effect != nullptr && effect->pbLIGHT_Active[m_iIdx];
}

bool CSePa_LightHandle::IsSelected() const
{
    if (GetEffect() == nullptr)
        return false;
    // Without mask controls the first light is the one being edited.
    const CSePa_MaskControls* controls = m_pImage->GetOwner()->GetMaskControls();
    return m_iIdx == (controls != nullptr ? controls->m_iSelectedLight : 0);
}

bool CSePa_LightHandle::IsShown() const
{
    if (!IsLightActive())
        return false;
    // The selected light's handle steps back while some handle is highlighted. A highlighted
    // handle is shown even when it is not selected or m_bVisible is off, but its light must be
    // active.
    return (m_bVisible && IsSelected() && !m_pImage->IsAnyLightHandleHighlighted()) || m_bHighlighted;
}

bool CSePa_LightHandle::IsRimHidden(const QRect& rect) const
{
    const QRect inner = rect.adjusted(10, 10, -10, -10);
    const QPoint center = GetCenter();
    const int radius = GetRadius();
    int inside = 0;
    // A disc is convex, so four covered corners mean that the whole inner rectangle is covered.
    // One to three covered corners mean that the ring crosses it.
    for (const QPoint& corner : {inner.topLeft(), inner.topRight(), inner.bottomLeft(), inner.bottomRight()})
        if (GetDistance(corner) <= radius)
            ++inside;
    if (inside == 4)
        return true;
    if (inside > 0)
        return false;
    // With no corner covered, the circle can still reach in through one side, so its four
    // outermost points are tested, pulled in by 10. In a 400 by 300 view at the origin, a radius
    // of 50 around (-30, 150) gives (10, 150), which counts as visible; around (-45, 150) it gives
    // (-5, 150), which does not.
    const int r = std::max(radius - 10, 0);
    for (const QPoint& p : {center + QPoint(0, r), center - QPoint(0, r), center + QPoint(r, 0), center - QPoint(r, 0)})
        if (inner.contains(p))
            return false;
    return true;
}

void CSePa_LightHandle::Clamp()
{
    SSePa_MaskEffectParam* effect = GetEffect();
    if (effect == nullptr || !effect->pbLIGHT_Active[m_iIdx])
        return;
    // Capped at 1 because std::clamp needs a lower bound that does not exceed the upper one.
    const float minimum = std::min(m_pImage->PixelToLengthRelAtFit(kMinRadiusPx), 1.0f);
    float& radius = effect->pfLIGHT_RadiusRel[m_iIdx];
    // NaN fails both comparisons inside std::clamp and would pass through, so it is replaced
    // explicitly: the radius by the minimum, a coordinate by the middle, 0.5.
    radius = std::isnan(radius) ? minimum : std::clamp(radius, minimum, 1.0f);
    QPointF& position = effect->pfPntLIGHT_PositionRel[m_iIdx];
    const double x = std::isnan(position.x()) ? 0.5 : std::clamp(position.x(), 0.0, 1.0);
    const double y = std::isnan(position.y()) ? 0.5 : std::clamp(position.y(), 0.0, 1.0);
    position = QPointF(x, y);
}

void CSePa_LightHandle::Move(const QPoint& point)
{
    SSePa_MaskEffectParam* effect = GetEffect();
    if (effect == nullptr || !IsSelected())
        return;
    const QPointF rel = m_pImage->PixelToRel(point, true);
    // The fuzzy comparison keeps a conversion that lands on the stored value from being flagged as
    // a change.
    if (!Helper::FuzzyEqualPoint(rel, effect->pfPntLIGHT_PositionRel[m_iIdx])) {
        effect->pfPntLIGHT_PositionRel[m_iIdx] = rel;
        m_bChanged = true;
    }
}

void CSePa_LightHandle::SetRadius(int pixels)
{
    SSePa_MaskEffectParam* effect = GetEffect();
    if (effect == nullptr || !IsSelected())
        return;
    const float rel = m_pImage->PixelToLengthRel(pixels, true);
    if (!Helper::FuzzyEqual(rel, effect->pfLIGHT_RadiusRel[m_iIdx])) {
        effect->pfLIGHT_RadiusRel[m_iIdx] = rel;
        m_bChanged = true;
    }
}

bool CSePa_LightHandle::TakesMouse() const
{
    return m_bVisible && IsLightActive();
}

void CSePa_LightHandle::ClearHover()
{
    // Only the two hover states are dropped; a running drag survives the pointer leaving.
    if (m_iDragMode == eDRAG_OVER_CENTER || m_iDragMode == eDRAG_OVER_RING)
        m_iDragMode = eDRAG_NONE;
}

void CSePa_LightHandle::OnMouseMove(const QPoint& point)
{
    if (!TakesMouse() || m_iDragMode < eDRAG_NONE)
        return;
    switch (m_iDragMode) {
    case eDRAG_CENTER:
        // Pixel rounding would move a light that was only grabbed.
        if (point != m_pntPress)
            Move(point - m_pntGrabOffset);
        break;
    case eDRAG_RING:
        if (point != m_pntPress)
            SetRadius(GetDistance(point) - m_iRingOffset);
        break;
    default:
        // The ring wins where both areas overlap. With a radius of 20 the ring takes distances 6
        // to 34, which leaves 0 to 5 to the centre.
        m_iDragMode = IsOnRing(point) ? eDRAG_OVER_RING : IsOnCenter(point) ? eDRAG_OVER_CENTER : eDRAG_NONE;
        break;
    }
}

void CSePa_LightHandle::OnMousePress(const QPoint& point)
{
    if (!TakesMouse())
        return;
    m_bChanged = false;
    m_pntPress = point;
    // A drag starts only from a hover state that an earlier move has set; any other press just
    // records the point and clears m_bChanged.
    if (m_iDragMode == eDRAG_OVER_CENTER) {
        m_pntGrabOffset = point - GetCenter();
        m_iDragMode = eDRAG_CENTER;
    } else if (m_iDragMode == eDRAG_OVER_RING) {
        // A ring of radius 100 gripped at distance 106 stores 6, so a later distance of 126 gives
        // a radius of 120.
        m_iRingOffset = GetDistance(point) - GetRadius();
        m_iDragMode = eDRAG_RING;
    }
}

void CSePa_LightHandle::OnMouseRelease(const QPoint& point)
{
    // a release always ends a drag, also of a light that went away meanwhile
    if (!TakesMouse()) {
        m_iDragMode = eDRAG_NONE;
        return;
    }
    if (m_iDragMode == eDRAG_CENTER && point != m_pntPress)
        Move(point - m_pntGrabOffset);
    else if (m_iDragMode == eDRAG_RING && point != m_pntPress)
        SetRadius(GetDistance(point) - m_iRingOffset);
    if (m_iDragMode != eDRAG_NONE) {
        // The mode must be reset before OnMouseMove runs, or that call would continue the drag
        // instead of working out the new hover state.
        m_iDragMode = eDRAG_NONE;
        OnMouseMove(point);
    }
}

void CSePa_LightHandle::Draw(QPainter& painter, const QRect& rect) const
{
    if (!IsShown())
        return;
    DrawSphere(painter);
    DrawRing(painter);
    DrawCenter(painter);
    const QPoint center = GetCenter();
    if (rect.contains(center))
        return;
    const QRect inner = rect.adjusted(20, 20, -20, -20);
    const QPointF towards = QRectF(inner).center();
    const QPointF hit = CSePa_Image::GetBorderIntersection(QRectF(rect), QLineF(QPointF(center), towards), QRectF(inner));
    // The arrow needs both conditions: the centre is outside the view and no part of the ring can
    // be seen.
    if (IsRimHidden(rect))
        DrawArrow(painter, hit, towards);
}

void CSePa_LightHandle::DrawSphere(QPainter& painter) const
{
    const QPoint center = GetCenter();
    const int r = GetRadius();
    const int r3 = Helper::Round(float(r) / 3.0f);
    painter.setPen(QPen(QColor(Qt::gray), 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QPointF(center), r, r3);
    painter.drawEllipse(QPointF(center), r3, r);
}

void CSePa_LightHandle::DrawRing(QPainter& painter) const
{
    const QPoint center = GetCenter();
    const int r = GetRadius();
    painter.setBrush(Qt::NoBrush);
    // The dark line is 4 wide and the state colour 2 wide on the same path, which leaves a dark
    // edge of 1 on either side.
    painter.setPen(QPen(c_LightHandleDark, 4, Qt::SolidLine));
    painter.drawEllipse(QPointF(center), r, r);
    painter.setPen(QPen(LightHandleStateColor(m_iDragMode, eDRAG_OVER_RING, eDRAG_RING), 2, Qt::SolidLine));
    painter.drawEllipse(QPointF(center), r, r);
}

void CSePa_LightHandle::DrawCenter(QPainter& painter) const
{
    const QPointF center(GetCenter());
    painter.setPen(QPen(c_LightHandleDark, 4));
    painter.setBrush(QBrush(c_LightHandleDark, Qt::SolidPattern));
    painter.drawEllipse(center, 10, 10);
    painter.setPen(QPen(LightHandleStateColor(m_iDragMode, eDRAG_OVER_CENTER, eDRAG_CENTER), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(center, 10, 10);
    painter.setPen(QPen(QColor(Qt::black), 2));
    painter.setBrush(QBrush(GetColor(), Qt::SolidPattern));
    painter.drawEllipse(center, 8, 8);
}

void CSePa_LightHandle::DrawArrow(QPainter& painter, const QPointF& tip, const QPointF& towards) const
{
    QLineF shaft(tip, towards);
    // Without a length there is no direction to scale or turn. All three lines start at the tip
    // and run inwards, so the arrow points out of the view towards the light.
    if (shaft.length() <= 0.0)
        return;
    shaft.setLength(35.0);
    QLineF left(tip, towards), right(tip, towards);
    left.setLength(20.0);
    right.setLength(20.0);
    left.setAngle(shaft.angle() + 25.0);
    right.setAngle(shaft.angle() - 25.0);
    const QLineF lines[] = {shaft, left, right};
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(c_LightHandleDark, 4));
    painter.drawLines(lines, 3);
    painter.setPen(QPen(GetColor(), 2));
    painter.drawLines(lines, 3);
}
