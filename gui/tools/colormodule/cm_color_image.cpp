#include "gui/tools/colormodule/cm_color_image.h"

#include "foundation/helper_math.h"
#include "gui/tools/colormodule/cm_color_layer.h"
#include "gui/tools/colormodule/cm_layer_settings.h"
#include "gui/widgets/gui_support.h"

#include <algorithm>
#include <cmath>

namespace ColorModule {

namespace {

float WheelClamp01(float v)
{
    return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
}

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

} // namespace ColorModule
