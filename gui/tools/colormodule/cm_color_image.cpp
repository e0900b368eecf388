#include "gui/tools/colormodule/cm_color_image.h"

#include "engine/editing/mp_color_layers.h"
#include "engine/runtime/mp_tasks.h"
#include "foundation/color_module_statics.h"
#include "foundation/drawing.h"
#include "foundation/helper_math.h"
#include "gui/tools/colormodule/cm_color_controls.h"
#include "gui/tools/colormodule/cm_color_layer.h"
#include "gui/tools/colormodule/cm_sections.h"
#include "gui/tools/colormodule/color_module.h"
#include "gui/tools/colormodule/cm_layer_settings.h"
#include "gui/widgets/global_state.h"
#include "gui/widgets/gui_support.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPen>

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

const QColor& WheelHandleGrey() { return g_DrawColors[0]; }
const QColor& WheelHandleDark() { return g_DrawColors[1]; }
const QColor& WheelOutlineDark() { return g_DrawColors[2]; }
const QColor& WheelOutlineLight() { return g_DrawColors[3]; }
const QColor& WheelBackgroundDark() { return g_DrawColors[4]; }
const QColor& WheelHighlight() { return g_DrawColors[5]; }

void WheelFilledCircle(QPainter& painter, const QPointF& centre, float radius, const QColor& color)
{
    painter.setPen(QPen(color, 1.0, Qt::SolidLine));
    painter.setBrush(color);
    GUI::DrawCircleF(painter, centre, radius);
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

bool CColorImage::UpdateBackgroundImage()
{
    const int side = Side();
    // a view without area (before its first layout) keeps the old picture
    if (side <= 0)
        return false;
    if (s_BackgroundImage.width() == side && s_BackgroundImage.height() == side)
        return false;
    QImage image(side, side, QImage::Format_ARGB32);
    if (image.isNull())
        return false;
    image.fill(Qt::black);
    const QPointF c = Center();
    const float r = float(OuterRadius());
    const QPointF corner = contentsRect().topLeft();
    const float h = float(std::hypot(c.x() - corner.x(), c.y() - corner.y()));
    const QColor background2 = GUI::GetBackgroundColorPlus2();
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, true);
        for (int k = 0; k < 32; ++k) {
            const float t = float(k) / 32.0f;
            const QColor color = Helper::LerpColor(background2, WheelBackgroundDark(), t * t);
            const float radius = std::clamp(h + (r + 10.0f - h) * t, std::min(h, r + 10.0f), std::max(h, r + 10.0f));
            WheelFilledCircle(painter, c, radius, color);
        }
        WheelFilledCircle(painter, c, r + 10.0f, WheelBackgroundDark());
        for (int k = 0; k < 32; ++k) {
            const float t = float(k) / 32.0f;
            const QColor color = Helper::LerpColor(WheelBackgroundDark(), background2, t);
            WheelFilledCircle(painter, c, std::clamp(40.0f - 40.0f * t, 0.0f, 40.0f), color);
        }
    }
    s_BackgroundImage = image;
    return true;
}

bool CColorImage::ImageFits() const
{
    const int side = Side();
    const QSize square(side, side);
    // the buffer may have been made anew for another wheel's size
    return side > 0 && s_bufImage.GetRawData() != nullptr && s_bufImage.GetSize() == square &&
        m_Image.size() == square && m_Image.constBits() == reinterpret_cast<const uchar*>(s_bufImage.GetRawData());
}

bool CColorImage::UpdateBaseCircle()
{
    const int side = Side();
    if (side <= 0)
        return false;
    if (!s_BaseCircleImage.isNull() && s_BaseCircleImage.width() == side && s_BaseCircleImage.height() == side)
        return true;
    QImage image(side, side, QImage::Format_ARGB32);
    if (image.isNull())
        return false;
    GUI::SSaturationPair sat;
    sat.fOuter = 1.0f;
    sat.fInner = 0.1f;
    if (!GUI::PaintColorWheel(image, 6.0f, float(kInnerRadius), sat, 1.0f, true, false))
        return false;
    s_BaseCircleImage = image;
    GUI::LogLine(QStringLiteral("ColorModule::CColorImage(): Base color circle image generated."));
    return true;
}

bool CColorImage::UpdateImage()
{
    const int side = Side();
    // no area: nothing to render, the previous pixels stay
    if (side <= 0)
        return false;
    if (!UpdateBaseCircle())
        return false;
    const QSize square(side, side);
    const bool bufferFits = s_bufImage.GetRawData() != nullptr && s_bufImage.GetSize() == square;
    if (!bufferFits || !ImageFits()) {
        if (!bufferFits) {
            s_bufImage.Create(square, Helper::eCP_ON_CREATE);
            GUI::LogLine(QStringLiteral("ColorModule::CColorImage(): Image buffer created."));
        }
        m_Image = QImage(reinterpret_cast<uchar*>(s_bufImage.GetRawData()), side, side, 4 * side,
                         QImage::Format_ARGB32);
        m_Image.fill(Qt::transparent);
        GUI::LogLine(QStringLiteral("ColorModule::CColorImage(): image object created."));
    }
    return RenderImage();
}

namespace {

// The wheel's shading: each pixel of the base circle between the inner disc
// and the outer rim scaled by its selection weight and the source value.
struct SWheelShadeJob
{
    const uchar* base;
    uchar* image;
    qsizetype baseStride, imageStride;
    int side, midX, midY;
    long long dMin, dMax;
    float brightness;
    const SColorLayerSettings* settings;  // null: the base circle as it is
};

void WheelShadeBand(TaskFuncParams t)
{
    const SWheelShadeJob& j = *static_cast<const SWheelShadeJob*>(t.job);
    const SColorLayerSettings* s = j.settings;
    for (int y = t.y0; y < t.y1; ++y) {
        const QRgb* src = reinterpret_cast<const QRgb*>(j.base + y * j.baseStride);
        QRgb* dst = reinterpret_cast<QRgb*>(j.image + y * j.imageStride);
        const long long dy = y - j.midY;
        for (int x = 0; x < j.side; ++x) {
            const QRgb base = src[x];
            if (qAlpha(base) == 0)
                continue;
            const long long dx = x - j.midX;
            const long long d2 = dx * dx + dy * dy;
            if (s == nullptr || d2 < j.dMin || d2 > j.dMax) {
                dst[x] = base;
                continue;
            }
            const float red = float(qRed(base)) / 255.0f;
            const float green = float(qGreen(base)) / 255.0f;
            const float blue = float(qBlue(base)) / 255.0f;
            const float value = std::max(red, std::max(green, blue));
            const float w = MP_CM_CalcColorSelectionWeight(red, green, blue, s->m_fSrcHueMin, s->m_fSrcHueMax,
                                                           s->m_fSrcSatMin, s->m_fSrcSatMax, value, s->m_fSrcSoftness,
                                                           s->m_bInverted ? 1 : 0, 0);
            const float f = std::clamp(0.5f + 0.5f * w, 0.5f, 1.0f) * j.brightness;
            dst[x] = qRgba(std::clamp(Helper::Round(float(qRed(base)) * f), 0, 255),
                           std::clamp(Helper::Round(float(qGreen(base)) * f), 0, 255),
                           std::clamp(Helper::Round(float(qBlue(base)) * f), 0, 255), 255);
        }
    }
}

}  // namespace

// Row bands on the engine's task pool (each row written by one band).
bool CColorImage::RenderImage()
{
    const int side = Side();
    const QSize square(side, side);
    if (side <= 0 || !ImageFits() || s_BaseCircleImage.size() != square || s_BaseCircleImage.format() != QImage::Format_ARGB32)
        return false;
    const SColorLayerSettings* s = Settings();
    const QPoint mid = QRect(QPoint(0, 0), square).center();
    const int r = OuterRadius();
    // the pixels are taken here: QImage's accessors are not for the bands
    SWheelShadeJob job{};
    job.base = s_BaseCircleImage.constBits();
    job.baseStride = s_BaseCircleImage.bytesPerLine();
    job.image = m_Image.bits();
    job.imageStride = m_Image.bytesPerLine();
    job.side = side;
    job.midX = mid.x();
    job.midY = mid.y();
    job.dMin = 48LL * 48LL;
    job.dMax = (long long)(r + 2) * (long long)(r + 2);
    job.brightness = s != nullptr ? std::clamp(s->m_fSrcVal * 0.75f + 0.25f, 0.25f, 1.0f) : 1.0f;
    job.settings = s;
    TaskFuncParams tmpl{};
    tmpl.job = &job;
    MP_MT_RunBands(WheelShadeBand, &tmpl, side, std::min(side, 2 * MP_MT_GetBandCount()));
    return true;
}

void CColorImage::PaintHueLine(QPainter& painter, int handle)
{
    const SColorLayerSettings* s = Settings();
    const float hue = handle == eHANDLE_HUE_MIN ? s->m_fSrcHueMin : s->m_fSrcHueMax;
    const float r1 = SatToRadius(s->m_fSrcSatMin);
    const float r2 = SatToRadius(s->m_fSrcSatMax);
    const bool lineActive = m_iActiveHandle == handle;
    const bool middleActive = lineActive || m_iActiveHandle == eHANDLE_SELECTION;
    const QColor& outer = lineActive ? WheelHighlight() : WheelHandleDark();
    painter.setPen(QPen(outer, 3.0, Qt::SolidLine));
    painter.drawLine(PointAt(hue, float(kInnerRadius)), PointAt(hue, r1));
    painter.drawLine(PointAt(hue, r2), PointAt(hue, float(OuterRadius())));
    painter.setPen(QPen(middleActive ? WheelHighlight() : WheelHandleGrey(), 3.0, Qt::SolidLine));
    painter.drawLine(PointAt(hue, r1), PointAt(hue, r2));
}

void CColorImage::PaintSatArc(QPainter& painter, int handle)
{
    const SColorLayerSettings* s = Settings();
    const float sat = handle == eHANDLE_SAT_MIN ? s->m_fSrcSatMin : s->m_fSrcSatMax;
    const bool active = m_iActiveHandle == handle || m_iActiveHandle == eHANDLE_SELECTION;
    painter.setPen(QPen(active ? WheelHighlight() : WheelHandleGrey(), 3.0, Qt::SolidLine));
    painter.setBrush(Qt::NoBrush);
    const float start = HueToAngle(s->m_fSrcHueMax);
    const float span = Helper::NormalizeAngle(HueToAngle(s->m_fSrcHueMin) - start);
    GUI::DrawArcF(painter, Center(), SatToRadius(sat), start, span);
}

void CColorImage::PaintHandles(QPainter& painter)
{
    const SColorLayerSettings* s = Settings();
    if (s == nullptr)
        return;
    const bool nearHue = m_bMouseInside &&
        (NearHueLine(s->m_fSrcHueMin, m_pntMousePos) || NearHueLine(s->m_fSrcHueMax, m_pntMousePos));
    const bool nearArc = !nearHue && m_bMouseInside &&
        (NearSatArc(s->m_fSrcSatMin, m_pntMousePos) || NearSatArc(s->m_fSrcSatMax, m_pntMousePos));
    if (nearHue) {
        PaintSatArc(painter, eHANDLE_SAT_MIN);
        PaintSatArc(painter, eHANDLE_SAT_MAX);
        PaintHueLine(painter, eHANDLE_HUE_MIN);
        PaintHueLine(painter, eHANDLE_HUE_MAX);
    } else if (nearArc) {
        PaintHueLine(painter, eHANDLE_HUE_MIN);
        PaintHueLine(painter, eHANDLE_HUE_MAX);
        PaintSatArc(painter, eHANDLE_SAT_MIN);
        PaintSatArc(painter, eHANDLE_SAT_MAX);
    } else {
        PaintHueLine(painter, eHANDLE_HUE_MIN);
        PaintSatArc(painter, eHANDLE_SAT_MIN);
        PaintHueLine(painter, eHANDLE_HUE_MAX);
        PaintSatArc(painter, eHANDLE_SAT_MAX);
    }
}

void CColorImage::paintEvent(QPaintEvent* /*event*/)
{
    const QRect rect = contentsRect();
    if (!rect.isValid())
        return;
    const int side = Side();
    const QSize square(side, side);
    const bool enabled =
        m_pLayer == nullptr || (m_pLayer->m_sSettings.m_bActive && m_pLayer->isEnabled());
    const bool backgroundFits = s_BackgroundImage.size() == square;
    const bool imageFits = ImageFits();
    bool greyPainted = false;
    if (enabled)
        m_bGreyValid = false;
    else if (s_GreyImage.size() != rect.size()) {
        s_GreyImage = QImage(rect.size(), QImage::Format_ARGB32);
        m_bGreyValid = false;
    }
    if (enabled || !m_bGreyValid) {
        QPainter painter;
        if (enabled)
            painter.begin(this);
        else
            painter.begin(&s_GreyImage);
        const QRect target = enabled ? rect : QRect(QPoint(0, 0), rect.size());
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        if (enabled) {
            painter.fillRect(target, Qt::black);
            if (backgroundFits)
                painter.drawImage(target.topLeft(), s_BackgroundImage);
        } else {
            painter.fillRect(target, Qt::transparent);
        }
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        if (imageFits)
            painter.drawImage(target.topLeft(), m_Image);
        if (!enabled)
            painter.translate(-rect.topLeft());
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setBrush(Qt::NoBrush);
        const QPointF c = Center();
        const float r = float(OuterRadius());
        painter.setPen(QPen(WheelOutlineDark(), 3.0, Qt::SolidLine));
        GUI::DrawCircleF(painter, c, r);
        GUI::DrawCircleF(painter, c, float(kInnerRadius));
        painter.setPen(QPen(WheelOutlineLight(), 1.0, Qt::SolidLine));
        GUI::DrawCircleF(painter, c, r);
        GUI::DrawCircleF(painter, c, float(kInnerRadius));
        if (const SColorLayerSettings* s = Settings()) {
            painter.save();
            painter.setOpacity(0.25);
            painter.setPen(QPen(Qt::white, 1.0, Qt::DotLine));
            const float rMin = SatToRadius(s->m_fSrcSatMin);
            const float rMax = SatToRadius(s->m_fSrcSatMax);
            if (rMin > 55.0f)
                GUI::DrawCircleF(painter, c, rMin);
            if (rMax < r - 5.0f)
                GUI::DrawCircleF(painter, c, rMax);
            painter.restore();
        }
        PaintHandles(painter);
        painter.end();
        greyPainted = !enabled;
    }
    if (greyPainted && GUI::ConvertImageToGrey(s_GreyImage)) {
        m_bGreyValid = true;
        GUI::LogLine(QStringLiteral("ColorModule::CColorImage::paintEvent(): Greyscale image generated."));
    }
    if (!enabled && m_bGreyValid && s_GreyImage.size() == rect.size()) {
        QPainter painter(this);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(rect, Qt::black);
        if (backgroundFits)
            painter.drawImage(rect.topLeft(), s_BackgroundImage);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.drawImage(rect.topLeft(), s_GreyImage);
    }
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
