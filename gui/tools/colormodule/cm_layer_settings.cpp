/*
 * Holds the settings of one colour layer: which hue and saturation range it selects, which colour
 * it moves towards, and how both are stored in QSettings. A picked colour becomes a range first,
 * and the source hue and saturation are then recomputed as the middle of that range. Hue is a
 * circle from 0 to 1, so a range may run across the end, with its minimum above its maximum.
 * Saving and loading both walk one key table by position, and loading checks each value and counts
 * those it had to reject or clamp.
 */
#include "gui/tools/colormodule/cm_layer_settings.h"

#include <QSettings>
#include <QVariant>

#include <algorithm>
#include <cmath>

namespace ColorModule {

namespace {

float LayerClamp01(float x)
{
    return std::clamp(x, 0.0f, 1.0f);
}

// The order is a contract: Save and Load take the names by a running index, five bools, two
// points, one bool, then the floats. A key inserted here without the same change in both would
// shift the later values to wrong names.
const char* const kLayerKeys[] = {
    "m_bActive",         "m_bSrcFirstSet",     "m_bDstFirstSet",    "m_bShowModifiedMask", "m_bShowSrcBaseCtrls",
    "m_pntSrcImagePosRel", "m_pntDstImagePosRel", "m_bInverted",      "m_fSrcHue",           "m_fSrcHueMin",
    "m_fSrcHueMax",      "m_fSrcHueReset",     "m_fSrcSat",         "m_fSrcSatMin",        "m_fSrcSatMax",
    "m_fSrcSatReset",    "m_fSrcVal",          "m_fSrcValReset",    "m_fSrcSoftness",      "m_fDstHue",
    "m_fDstHueReset",    "m_fDstSat",          "m_fDstSatReset",    "m_fDstVal",           "m_fDstValReset",
    "m_fDstSatContrast", "m_fDstValContrast",
};
constexpr int kLayerKeyCount = int(sizeof(kLayerKeys) / sizeof(kLayerKeys[0]));

// Strict readers: a value that does not parse leaves *out alone and gives false.
bool LayerReadBool(const QVariant& v, bool* out)
{
    if (v.typeId() == QMetaType::Bool) {
        *out = v.toBool();
        return true;
    }
    // Settings may come back as text, so "true", " TRUE " and "1" all count as true; words such as
    // "yes" are rejected.
    const QString s = v.toString().trimmed().toLower();
    if (s == QLatin1String("true") || s == QLatin1String("1")) {
        *out = true;
        return true;
    }
    if (s == QLatin1String("false") || s == QLatin1String("0")) {
        *out = false;
        return true;
    }
    return false;
}

bool LayerReadPoint(const QVariant& v, QPointF* out)
{
    // The type is tested first because toPointF() gives (0, 0) for other types, which would pass
    // as a valid position in the top left corner.
    if (v.typeId() != QMetaType::QPointF && v.typeId() != QMetaType::QPoint)
        return false;
    const QPointF p = v.toPointF();
    if (!std::isfinite(p.x()) || !std::isfinite(p.y()))
        return false;
    // A position is relative to the image, or (-1, -1) for none.
    const bool none = p.x() == -1.0 && p.y() == -1.0;
    const bool inside = p.x() >= 0.0 && p.x() <= 1.0 && p.y() >= 0.0 && p.y() <= 1.0;
    if (!none && !inside)
        return false;
    *out = p;
    return true;
}

// Returns 0 for a value taken as it is, 1 for one replaced or clamped.
int LayerReadFraction(const QVariant& v, float* out)
{
    bool ok = false;
    const float f = v.typeId() == QMetaType::Float || v.typeId() == QMetaType::Double ? v.toFloat(&ok)
                                                                                        : v.toString().toFloat(&ok);
    // "nan" and "inf" can parse successfully, and NaN would get through the clamp, so both are
    // refused here and *out keeps its value.
    if (!ok || !std::isfinite(f))
        return 1;
    *out = LayerClamp01(f);
    // 0.4 is stored unchanged and gives 0; 1.4 is stored as 1.0 and gives 1.
    return *out == f ? 0 : 1;
}

} // namespace

float WrapHue(float x)
{
    if (x < 0.0f)
        x = x + std::ceil(-x);
    else if (x > 1.0f)
        x = x + std::floor(1.0f - x);
    else if (x == 1.0f)
        x = 0.0f;
    return LayerClamp01(x);
}

// Starts from pure red without a position. The resets are copied only after SetSrcColor, so they
// hold the recentred values: saturation 1 gives the range 0.8 to 1.0 and therefore 0.9, not 1.
SColorLayerSettings::SColorLayerSettings()
{
    SetSrcColor(QColor(255, 0, 0), QPointF(-1.0, -1.0));
    m_fSrcHueReset = LayerClamp01(m_fSrcHue);
    m_fSrcSatReset = LayerClamp01(m_fSrcSat);
    m_fSrcValReset = LayerClamp01(m_fSrcVal);
    m_fDstHue = m_fDstHueReset = m_fSrcHueReset;
    m_fDstSat = m_fDstSatReset = m_fSrcSatReset;
    m_fDstVal = m_fDstValReset = m_fSrcValReset;
}

void SColorLayerSettings::SetSrcColor(const QColor& color, const QPointF& pos)
{
    // Qt reports hue -1 for greys, which the clamp in SetSrcSelection turns into 0.
    SetSrcSelection(float(color.hsvHueF()), float(color.hsvSaturationF()), float(color.valueF()), -0.05f, 0.05f,
                    -0.2f, 0.2f);
    m_pntSrcImagePosRel = pos;
}

// dh1 and ds1 are offsets to the lower ends, dh2 and ds2 to the upper ends. Hue ends wrap, while
// saturation ends stop at 0.1 and 1, so a grey with saturation 0 and offsets of 0.2 gets 0.1 to
// 0.2 and ends up centred on 0.15.
void SColorLayerSettings::SetSrcSelection(float h, float s, float v, float dh1, float dh2, float ds1, float ds2)
{
    m_fSrcHue = LayerClamp01(h);
    m_fSrcSat = LayerClamp01(s);
    m_fSrcVal = LayerClamp01(v);
    m_fSrcHueMin = WrapHue(m_fSrcHue + dh1);
    m_fSrcHueMax = WrapHue(m_fSrcHue + dh2);
    m_fSrcSatMin = std::clamp(m_fSrcSat + ds1, 0.1f, 1.0f);
    m_fSrcSatMax = std::clamp(m_fSrcSat + ds2, 0.1f, 1.0f);
    UpdateSrcCenter();
}

void SColorLayerSettings::UpdateSrcCenter()
{
    // A maximum below the minimum means the range crosses 0. With 0.9 to 0.2 the maximum counts as
    // 1.2, the middle is 1.05, and wrapping gives 0.05.
    if (m_fSrcHueMax >= m_fSrcHueMin)
        m_fSrcHue = (m_fSrcHueMin + m_fSrcHueMax) * 0.5f;
    else
        m_fSrcHue = WrapHue((m_fSrcHueMax + 1.0f + m_fSrcHueMin) * 0.5f);
    m_fSrcSat = (m_fSrcSatMin + m_fSrcSatMax) * 0.5f;
}

// Takes only hue and saturation from the colour; the destination value and the reset values stay
// as they were.
void SColorLayerSettings::SetDstColor(const QColor& color, const QPointF& pos)
{
    m_fDstHue = LayerClamp01(float(color.hsvHueF()));
    m_fDstSat = LayerClamp01(float(color.hsvSaturationF()));
    m_pntDstImagePosRel = pos;
}

float SColorLayerSettings::GetSrcHueLowerSpan() const
{
    float span = m_fSrcHue - m_fSrcHueMin;
    if (span < 0.0f)
        span += 1.0f;
    return span;
}

float SColorLayerSettings::GetSrcHueUpperSpan() const
{
    float span = m_fSrcHueMax - m_fSrcHue;
    if (span < 0.0f)
        span += 1.0f;
    return span;
}

// The table has no end marker, so callers must stop at KeyCount().
const char* const* SColorLayerSettings::KeyNames()
{
    return kLayerKeys;
}

int SColorLayerSettings::KeyCount()
{
    return kLayerKeyCount;
}

void SColorLayerSettings::Save(QSettings& settings) const
{
    const bool bools[] = {m_bActive, m_bSrcFirstSet, m_bDstFirstSet, m_bShowModifiedMask, m_bShowSrcBaseCtrls};
    int k = 0;
    for (bool b : bools)
        settings.setValue(QLatin1String(kLayerKeys[k++]), b);
    settings.setValue(QLatin1String(kLayerKeys[k++]), m_pntSrcImagePosRel);
    settings.setValue(QLatin1String(kLayerKeys[k++]), m_pntDstImagePosRel);
    settings.setValue(QLatin1String(kLayerKeys[k++]), m_bInverted);
    const float floats[] = {m_fSrcHue,     m_fSrcHueMin,   m_fSrcHueMax,     m_fSrcHueReset,   m_fSrcSat,
                            m_fSrcSatMin,  m_fSrcSatMax,   m_fSrcSatReset,   m_fSrcVal,        m_fSrcValReset,
                            m_fSrcSoftness, m_fDstHue,     m_fDstHueReset,   m_fDstSat,        m_fDstSatReset,
                            m_fDstVal,     m_fDstValReset, m_fDstSatContrast, m_fDstValContrast};
    for (float f : floats)
        settings.setValue(QLatin1String(kLayerKeys[k++]), f);
}

// Returns how many stored values were rejected or clamped. A missing key is not counted and leaves
// its field as it was, so the fields' values before the call act as defaults.
int SColorLayerSettings::Load(QSettings& settings)
{
    int fixed = 0;
    bool* const bools[] = {&m_bActive, &m_bSrcFirstSet, &m_bDstFirstSet, &m_bShowModifiedMask, &m_bShowSrcBaseCtrls};
    QPointF* const points[] = {&m_pntSrcImagePosRel, &m_pntDstImagePosRel};
    float* const floats[] = {&m_fSrcHue,      &m_fSrcHueMin,   &m_fSrcHueMax,      &m_fSrcHueReset,   &m_fSrcSat,
                             &m_fSrcSatMin,   &m_fSrcSatMax,   &m_fSrcSatReset,    &m_fSrcVal,        &m_fSrcValReset,
                             &m_fSrcSoftness, &m_fDstHue,      &m_fDstHueReset,    &m_fDstSat,        &m_fDstSatReset,
                             &m_fDstVal,      &m_fDstValReset, &m_fDstSatContrast, &m_fDstValContrast};
    int k = 0;
    auto value = [&](int key, QVariant* v) {
        const QString name = QLatin1String(kLayerKeys[key]);
        if (!settings.contains(name))
            return false;
        *v = settings.value(name);
        return true;
    };
    QVariant v;
    // k++ sits in the first operand so that the index moves on even when the key is missing or its
    // value is refused.
    for (bool* b : bools)
        if (value(k++, &v) && !LayerReadBool(v, b))
            ++fixed;
    for (QPointF* p : points)
        if (value(k++, &v) && !LayerReadPoint(v, p))
            ++fixed;
    if (value(k++, &v) && !LayerReadBool(v, &m_bInverted))
        ++fixed;
    for (float* f : floats)
        if (value(k++, &v))
            fixed += LayerReadFraction(v, f);
    return fixed;
}

// Compares only what defines the colour change; the active, first-set and display flags and both
// pick positions are left out. Floats are compared exactly, so the smallest difference counts as a
// change.
bool SColorLayerSettings::EqualsColorSettings(const SColorLayerSettings& o) const
{
    return m_bInverted == o.m_bInverted && m_fSrcHue == o.m_fSrcHue && m_fSrcHueMin == o.m_fSrcHueMin &&
           m_fSrcHueMax == o.m_fSrcHueMax && m_fSrcHueReset == o.m_fSrcHueReset && m_fSrcSat == o.m_fSrcSat &&
           m_fSrcSatMin == o.m_fSrcSatMin && m_fSrcSatMax == o.m_fSrcSatMax && m_fSrcSatReset == o.m_fSrcSatReset &&
           m_fSrcVal == o.m_fSrcVal && m_fSrcValReset == o.m_fSrcValReset && m_fSrcSoftness == o.m_fSrcSoftness &&
           m_fDstHue == o.m_fDstHue && m_fDstHueReset == o.m_fDstHueReset && m_fDstSat == o.m_fDstSat &&
           m_fDstSatReset == o.m_fDstSatReset && m_fDstVal == o.m_fDstVal && m_fDstValReset == o.m_fDstValReset &&
           m_fDstSatContrast == o.m_fDstSatContrast && m_fDstValContrast == o.m_fDstValContrast;
}

} // namespace ColorModule
