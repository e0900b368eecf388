#include "gui/tools/colormodule/cm_color_image.h"

#include "foundation/helper_math.h"
#include "gui/tools/colormodule/cm_color_controls.h"
#include "gui/tools/colormodule/cm_color_layer.h"
#include "gui/tools/colormodule/cm_sections.h"
#include "gui/tools/colormodule/color_module.h"
#include "gui/tools/colormodule/cm_layer_settings.h"
#include "gui/widgets/gui_support.h"

#include <QMouseEvent>

#include <algorithm>
#include <cmath>

namespace ColorModule {

namespace {

float WheelClamp01(float v)
{
    return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
}

constexpr float kWheelTolerance = 7.5f;
constexpr float kWheelDegrees = 57.29577951308232f;

} // namespace

QImage CColorImage::s_BaseCircleImage;
QImage CColorImage::s_GreyImage;
QImage CColorImage::s_BackgroundImage;
Helper::CARGB32Buffer CColorImage::s_bufImage;
int CColorImage::s_iInstanceCount = 0;
int CColorImage::s_iInitCount = 0;

CColorImage::CColorImage(QWidget* parent) : QWidget(parent), m_pLayer(qobject_cast<CColorLayer*>(parent))
{
    setObjectName(QStringLiteral("ColorImage"));
    setMouseTracking(true);
    ++s_iInstanceCount;
    Init();
}

CColorImage::~CColorImage()
{
    s_iInstanceCount = std::max(0, s_iInstanceCount - 1);
    DeInit();
}

void CColorImage::Init()
{
    if (m_bInitialised)
        return;
    ++s_iInitCount;
    GUI::LogLine(QStringLiteral("ColorModule::CColorImage::CColorImage() - Init count: %1").arg(s_iInitCount));
    m_bMouseInside = false;
    m_bGreyValid = false;
    m_pntMousePos = QPointF();
    m_iActiveHandle = eHANDLE_NONE;
    m_iDragHandle = eHANDLE_NONE;
    std::fill(std::begin(m_DragOffsets), std::end(m_DragOffsets), 0.0f);
    m_bInitialised = true;
}

void CColorImage::DeInit()
{
    if (!m_bInitialised)
        return;
    s_iInitCount = std::max(0, s_iInitCount - 1);
    GUI::LogLine(QStringLiteral("ColorModule::CColorImage::~CColorImage() - Init count: %1").arg(s_iInitCount));
    CleanUp();
    m_bInitialised = false;
}

void CColorImage::CleanUp()
{
    GUI::LogLine(QStringLiteral("ColorModule::CColorImage::CleanUp()"));
    m_Image = QImage();
    if (s_iInitCount > 0)
        return;
    if (s_bufImage.GetRawData() == nullptr && s_BaseCircleImage.isNull() && s_GreyImage.isNull() &&
        s_BackgroundImage.isNull()) {
        GUI::LogLine(QStringLiteral("ColorModule::CColorImage::CleanUp() -> Didn't find any shared resources."));
        return;
    }
    s_bufImage.Destroy();
    s_BaseCircleImage = QImage();
    s_GreyImage = QImage();
    s_BackgroundImage = QImage();
    GUI::LogLine(QStringLiteral("ColorModule::CColorImage::CleanUp() -> Shared resources destroyed."));
}

SColorLayerSettings* CColorImage::Settings() const
{
    return m_pLayer != nullptr ? &m_pLayer->m_sSettings : nullptr;
}

QPointF CColorImage::Center() const
{
    return QPointF(width() / 2, height() / 2);
}

int CColorImage::OuterRadius() const
{
    return Helper::Round(float(std::min(width(), height())) * 0.5f) - 6;
}

float CColorImage::HueToAngle(float hue)
{
    return Helper::NormalizeAngle(450.0f - 360.0f * hue);
}

float CColorImage::AngleToHue(float degrees)
{
    return WheelClamp01(Helper::NormalizeAngle(450.0f - degrees) / 360.0f);
}

float CColorImage::SatToRadius(float sat) const
{
    const float r = float(OuterRadius());
    const float q = std::clamp(std::max(WheelClamp01(sat) - 0.1f, 0.0f) / 0.9f, 0.0f, 1.0f);
    const float radius = float(kInnerRadius) + (r - float(kInnerRadius)) * q;
    return std::clamp(radius, float(kInnerRadius), std::max(float(kInnerRadius), r));
}

float CColorImage::RadiusToSat(float radius) const
{
    const float r = float(OuterRadius());
    if (r <= float(kInnerRadius))
        return 0.1f;
    const float q =
        std::clamp(std::max(std::clamp(radius, float(kInnerRadius), r) - float(kInnerRadius), 0.0f) /
                       (r - float(kInnerRadius)),
                   0.0f, 1.0f);
    return std::clamp(0.1f + 0.9f * q, 0.1f, 1.0f);
}

bool CColorImage::SetHueMin(float x)
{
    SColorLayerSettings* s = Settings();
    if (s == nullptr)
        return false;
    const float xc = WheelClamp01(x);
    const float mx = WheelClamp01(s->m_fSrcHueMax);
    const float w = mx - xc + (xc > mx ? 1.0f : 0.0f);
    float v;
    if (w >= 0.05f && w <= 0.5f)
        v = x;
    else if (w > 0.5f && w <= 0.75f)
        v = mx - 0.5f;
    else
        v = mx - 0.05f;
    v = WrapHue(v);
    if (v == s->m_fSrcHueMin)
        return false;
    s->m_fSrcHueMin = v;
    s->UpdateSrcCenter();
    return true;
}

bool CColorImage::SetHueMax(float x)
{
    SColorLayerSettings* s = Settings();
    if (s == nullptr)
        return false;
    const float xc = WheelClamp01(x);
    const float mn = WheelClamp01(s->m_fSrcHueMin);
    const float w = xc - mn + (mn > xc ? 1.0f : 0.0f);
    float v;
    if (w >= 0.05f && w <= 0.5f)
        v = x;
    else if (w > 0.5f && w <= 0.75f)
        v = mn + 0.5f;
    else
        v = mn + 0.05f;
    v = WrapHue(v);
    if (v == s->m_fSrcHueMax)
        return false;
    s->m_fSrcHueMax = v;
    s->UpdateSrcCenter();
    return true;
}

bool CColorImage::SetSatMin(float x)
{
    SColorLayerSettings* s = Settings();
    if (s == nullptr)
        return false;
    float lo = 0.1f;
    float hi = s->m_fSrcSatMax - 0.2f;
    if (!(hi > 0.0f)) {
        lo = 0.0f;
        hi = 0.1f;
    } else if (hi < lo) {
        std::swap(lo, hi);
    }
    const float v = std::clamp(std::clamp(std::isnan(x) ? lo : x, lo, hi), 0.1f, 1.0f);
    if (v == s->m_fSrcSatMin)
        return false;
    s->m_fSrcSatMin = v;
    s->UpdateSrcCenter();
    return true;
}

bool CColorImage::SetSatMax(float x)
{
    SColorLayerSettings* s = Settings();
    if (s == nullptr)
        return false;
    const float lo = std::min(s->m_fSrcSatMin + 0.2f, 1.0f);
    const float v = std::clamp(std::clamp(std::isnan(x) ? lo : x, lo, 1.0f), 0.1f, 1.0f);
    if (v == s->m_fSrcSatMax)
        return false;
    s->m_fSrcSatMax = v;
    s->UpdateSrcCenter();
    return true;
}

bool CColorImage::MoveSelection(float hue, float sat)
{
    SColorLayerSettings* s = Settings();
    if (s == nullptr)
        return false;
    const SColorLayerSettings before = *s;
    const float f = (s->m_fSrcSatMax - s->m_fSrcSatMin) * 0.5f;
    const float a = f + 0.1f;
    const float b = 1.0f - f;
    const float centre = std::clamp(WheelClamp01(sat), std::min(a, b), std::max(a, b));
    s->m_fSrcSatMin = std::clamp(centre - f, 0.1f, 1.0f);
    s->m_fSrcSatMax = std::clamp(centre + f, 0.1f, 1.0f);
    const float width = std::clamp(s->m_fSrcHueMax - s->m_fSrcHueMin + (s->m_fSrcHueMin > s->m_fSrcHueMax ? 1.0f : 0.0f),
                                   0.0f, 1.0f);
    s->m_fSrcHueMin = WrapHue(hue - width * 0.5f);
    s->m_fSrcHueMax = WrapHue(hue + width * 0.5f);
    s->UpdateSrcCenter();
    return !s->EqualsColorSettings(before);
}

void CColorImage::DoubleClickHandle(int handle)
{
    bool changed = false;
    if (handle == eHANDLE_SAT_MIN || handle == eHANDLE_SELECTION)
        changed = SetSatMin(0.1f) || changed;
    if (handle == eHANDLE_SAT_MAX || handle == eHANDLE_SELECTION)
        changed = SetSatMax(1.0f) || changed;
    if (changed)
        emit SigUpdate(0x73);
}

float CColorImage::AngleOf(const QPointF& p) const
{
    const QPointF d = p - Center();
    return Helper::NormalizeAngle(float(std::atan2(-d.y(), d.x())) * kWheelDegrees);
}

float CColorImage::DistanceOf(const QPointF& p) const
{
    const QPointF d = p - Center();
    return float(std::hypot(d.x(), d.y()));
}

QPointF CColorImage::PointAt(float hue, float radius) const
{
    const float a = HueToAngle(hue) / kWheelDegrees;
    return Center() + QPointF(radius * std::cos(a), -radius * std::sin(a));
}

QPointF CColorImage::SelectionMiddle() const
{
    const SColorLayerSettings* s = Settings();
    if (s == nullptr)
        return Center();
    const float mn = s->m_fSrcHueMin;
    const float mx = s->m_fSrcHueMax;
    const float hue = mn >= mx ? WrapHue((mn + mx + 1.0f) * 0.5f) : (mn + mx) * 0.5f;
    return PointAt(hue, SatToRadius((s->m_fSrcSatMin + s->m_fSrcSatMax) * 0.5f));
}

bool CColorImage::NearHueLine(float hue, const QPointF& p) const
{
    const QPointF d = p - Center();
    const float a = HueToAngle(hue) / kWheelDegrees;
    const float dx = float(d.x());
    const float dy = float(-d.y());
    const float u = dx * std::cos(a) + dy * std::sin(a);
    const float v = -dx * std::sin(a) + dy * std::cos(a);
    return u >= float(kInnerRadius) && u <= float(OuterRadius()) + kWheelTolerance && std::fabs(v) <= kWheelTolerance;
}

bool CColorImage::InHueSector(const QPointF& p) const
{
    const SColorLayerSettings* s = Settings();
    if (s == nullptr)
        return false;
    float a = AngleOf(p);
    const float amax = HueToAngle(s->m_fSrcHueMax);
    float amin = HueToAngle(s->m_fSrcHueMin);
    if (amax >= a)
        a += 360.0f;
    if (amax >= amin)
        amin += 360.0f;
    return amax <= a && a <= amin;
}

bool CColorImage::NearSatArc(float sat, const QPointF& p) const
{
    const SColorLayerSettings* s = Settings();
    if (s == nullptr || !InHueSector(p) || NearHueLine(s->m_fSrcHueMin, p) || NearHueLine(s->m_fSrcHueMax, p))
        return false;
    return std::fabs(DistanceOf(p) - SatToRadius(sat)) <= kWheelTolerance;
}

bool CColorImage::OnSelection(const QPointF& p) const
{
    const SColorLayerSettings* s = Settings();
    if (s == nullptr || !InHueSector(p))
        return false;
    const float d = DistanceOf(p);
    return SatToRadius(s->m_fSrcSatMin) <= d && d <= SatToRadius(s->m_fSrcSatMax);
}

int CColorImage::HandleAt(const QPointF& p) const
{
    const SColorLayerSettings* s = Settings();
    if (s == nullptr)
        return eHANDLE_NONE;
    if (NearSatArc(s->m_fSrcSatMin, p))
        return eHANDLE_SAT_MIN;
    if (NearSatArc(s->m_fSrcSatMax, p))
        return eHANDLE_SAT_MAX;
    if (NearHueLine(s->m_fSrcHueMin, p))
        return eHANDLE_HUE_MIN;
    if (NearHueLine(s->m_fSrcHueMax, p))
        return eHANDLE_HUE_MAX;
    if (OnSelection(p))
        return eHANDLE_SELECTION;
    return eHANDLE_NONE;
}

bool CColorImage::UpdateActiveHandle()
{
    const int before = m_iActiveHandle;
    if (m_iDragHandle != eHANDLE_NONE)
        m_iActiveHandle = m_iDragHandle;
    else
        m_iActiveHandle = m_bMouseInside ? HandleAt(m_pntMousePos) : int(eHANDLE_NONE);
    return m_iActiveHandle != before;
}

bool CColorImage::ApplyDrag()
{
    if (m_iDragHandle == eHANDLE_NONE)
        return false;
    float angle = AngleOf(m_pntMousePos);
    float length = DistanceOf(m_pntMousePos);
    if (!(length > 0.0f))
        return false;
    float d = angle - AngleOf(SelectionMiddle());
    if (d < -90.0f)
        d += 360.0f;
    else if (d > 90.0f)
        d -= 360.0f;
    const float angleOffset = m_DragOffsets[0];
    const float radiusOffset = m_DragOffsets[1];
    const float halfHue = m_DragOffsets[2];
    const float halfSat = m_DragOffsets[3];
    switch (m_iDragHandle) {
    case eHANDLE_HUE_MIN:
        if (length <= float(kInnerRadius))
            return false;
        angle -= angleOffset - halfHue;
        break;
    case eHANDLE_HUE_MAX:
        if (length <= float(kInnerRadius))
            return false;
        angle -= angleOffset + halfHue;
        break;
    case eHANDLE_SAT_MIN:
    case eHANDLE_SAT_MAX:
        if (!(std::fabs(d) < halfHue + 20.0f))
            return false;
        length -= m_iDragHandle == eHANDLE_SAT_MIN ? radiusOffset + halfSat : radiusOffset - halfSat;
        break;
    case eHANDLE_SELECTION:
        if (length <= float(kInnerRadius))
            return false;
        angle -= angleOffset;
        length -= radiusOffset;
        break;
    default:
        return false;
    }
    length = std::clamp(length, float(kInnerRadius), std::max(float(kInnerRadius), float(OuterRadius())));
    const float hue = WheelClamp01(Helper::NormalizeAngle(450.0f - angle) / 360.0f);
    const float sat = RadiusToSat(length);
    switch (m_iDragHandle) {
    case eHANDLE_HUE_MIN:
        SetHueMin(hue);
        break;
    case eHANDLE_HUE_MAX:
        SetHueMax(hue);
        break;
    case eHANDLE_SAT_MIN:
        SetSatMin(sat);
        break;
    case eHANDLE_SAT_MAX:
        SetSatMax(sat);
        break;
    default:
        MoveSelection(hue, sat);
        break;
    }
    return true;
}

bool CColorImage::RealtimeUpdate() const
{
    if (m_pLayer == nullptr || m_pLayer->m_pOwner == nullptr || m_pLayer->m_pOwner->m_pOwner == nullptr ||
        m_pLayer->m_pOwner->m_pOwner->m_pDisplayControls == nullptr)
        return true;
    return m_pLayer->m_pOwner->m_pOwner->m_pDisplayControls->m_bRealtimeUpdate;
}

void CColorImage::mousePressEvent(QMouseEvent* event)
{
    const QPointF p = event->position();
    m_pntMousePos = p;
    m_bMouseInside = true;
    if (m_iDragHandle == eHANDLE_NONE)
        m_iActiveHandle = HandleAt(p);
    m_iDragHandle = m_iActiveHandle;
    const SColorLayerSettings* s = Settings();
    if (s != nullptr) {
        const QPointF m = SelectionMiddle();
        const float hueWidth =
            std::clamp(s->m_fSrcHueMax - s->m_fSrcHueMin + (s->m_fSrcHueMin > s->m_fSrcHueMax ? 1.0f : 0.0f), 0.0f, 1.0f);
        const float satWidth = std::clamp(s->m_fSrcSatMax - s->m_fSrcSatMin, 0.0f, 1.0f);
        m_DragOffsets[0] = AngleOf(p) - AngleOf(m);
        m_DragOffsets[1] = DistanceOf(p) - DistanceOf(m);
        m_DragOffsets[2] = hueWidth * 180.0f;
        m_DragOffsets[3] = satWidth * 0.5f / 0.9f * float(OuterRadius() - kInnerRadius);
    }
    emit SigUpdate(0);
}

void CColorImage::mouseMoveEvent(QMouseEvent* event)
{
    m_pntMousePos = event->position();
    m_bMouseInside = true;
    if (m_iDragHandle == eHANDLE_NONE)
        emit SigUpdate(0);
    else
        emit SigUpdate(RealtimeUpdate() ? 0x73u : 0x10u);
}

void CColorImage::mouseReleaseEvent(QMouseEvent* /*event*/)
{
    if (m_iDragHandle == eHANDLE_NONE)
        return;
    m_iDragHandle = eHANDLE_NONE;
    emit SigUpdate(0x73);
}

void CColorImage::mouseDoubleClickEvent(QMouseEvent* event)
{
    DoubleClickHandle(HandleAt(event->position()));
}

void CColorImage::leaveEvent(QEvent* event)
{
    m_bMouseInside = false;
    m_pntMousePos = QPointF();
    emit SigUpdate(0);
    QWidget::leaveEvent(event);
}

void CColorImage::showEvent(QShowEvent* event)
{
    m_bGreyValid = false;
    QWidget::showEvent(event);
}

} // namespace ColorModule
