#include "gui/raw/hdr_raw_development_window.h"

#include <algorithm>

HDRRAWDevelopmentWindow* g_pRawDevelopmentWindow = nullptr;

HDRRAWDevelopmentWindow::HDRRAWDevelopmentWindow()
{
    m_abChecks[eCHECK_ALIGN_AUTOCROP] = true;
    m_abChecks[eCHECK_ALIGN_GENETIC] = true;
    m_abChecks[eCHECK_OPTIMIZE_EXPOSURE] = true;
    m_abChecks[eCHECK_DEGHOST_LOCAL] = true;
    m_abChecks[eCHECK_AUTO_ROTATE] = true;
    g_pRawDevelopmentWindow = this;
}

HDRRAWDevelopmentWindow::~HDRRAWDevelopmentWindow()
{
    if (g_pRawDevelopmentWindow == this)
        g_pRawDevelopmentWindow = nullptr;
}

bool HDRRAWDevelopmentWindow::isGroupChecked(EGroup group) const
{
    return group >= 0 && group < eGROUP_COUNT && m_abGroups[group];
}

void HDRRAWDevelopmentWindow::setGroupChecked(EGroup group, bool on)
{
    if (group >= 0 && group < eGROUP_COUNT)
        m_abGroups[group] = on;
}

bool HDRRAWDevelopmentWindow::isChecked(ECheck box) const
{
    return box >= 0 && box < eCHECK_COUNT && m_abChecks[box];
}

void HDRRAWDevelopmentWindow::setChecked(ECheck box, bool on)
{
    if (box >= 0 && box < eCHECK_COUNT)
        m_abChecks[box] = on;
}

void HDRRAWDevelopmentWindow::setSharpnessRel(float v)
{
    m_fSharpness = std::clamp(v, 0.0f, 1.0f);
}

void HDRRAWDevelopmentWindow::setColorSpaceIndex(int index)
{
    if (index >= 0 && index < kColorSpaceCount)
        m_iColorSpace = index;
}

void HDRRAWDevelopmentWindow::setColorTemperature(float kelvin)
{
    m_fTemperature = std::clamp(kelvin, 1000.0f, 16500.0f);
}

void HDRRAWDevelopmentWindow::setDenoiseQuality(int quality)
{
    m_iDenoiseQuality = std::clamp(quality, 0, 2);
}

void HDRRAWDevelopmentWindow::setScalingPercent(int percent)
{
    m_iScalingPercent = std::clamp(percent, 10, 900);
}

void HDRRAWDevelopmentWindow::setScalingMethod(int index)
{
    m_iScalingMethod = std::clamp(index, 0, 5);
}

void HDRRAWDevelopmentWindow::setDeGhostIntensity(float v)
{
    m_fDeGhost = std::clamp(v, 0.0f, 2.0f);
}

void HDRRAWDevelopmentWindow::setAlignQuality(int quality)
{
    m_iAlignQuality = std::clamp(quality, 0, 4);
}

void HDRRAWDevelopmentWindow::setAlignRadiusRel(float v)
{
    m_fAlignRadius = std::clamp(v, 0.0f, 1.0f);
}

void HDRRAWDevelopmentWindow::setAlignAccuracyRel(float v)
{
    m_fAlignAccuracy = std::clamp(v, 0.0f, 1.0f);
}

void HDRRAWDevelopmentWindow::setAlignInterpolation(int index)
{
    m_iAlignInterpolation = std::clamp(index, 0, 6);
}

void HDRRAWDevelopmentWindow::setDeGhostSharpnessRel(float v)
{
    m_fDeGhostSharpness = std::clamp(v, 0.0f, 1.0f);
}

void HDRRAWDevelopmentWindow::setDeGhostGradientRel(float v)
{
    m_fDeGhostGradient = std::clamp(v, 0.0f, 1.0f);
}

void HDRRAWDevelopmentWindow::setDeGhostGradientMinimumRel(float v)
{
    m_fDeGhostGradientMinimum = std::clamp(v, 0.0f, 1.0f);
}

void HDRRAWDevelopmentWindow::setDeGhostLocalMethod(int index)
{
    if (index >= 0 && index <= 3)
        m_iDeGhostLocalMethod = index;
}

bool HDRRAWDevelopmentWindow::alignmentWanted() const
{
    return isGroupChecked(eGROUP_ALIGNMENT) &&
           (isChecked(eCHECK_ALIGN_SHIFT) || isChecked(eCHECK_ALIGN_ZOOM) ||
            isChecked(eCHECK_ALIGN_ROTATION) || isChecked(eCHECK_ALIGN_MOTION) ||
            isChecked(eCHECK_ALIGN_MICRO));
}

QString HDRRAWDevelopmentWindow::ColorSpaceItemText(int index)
{
    static const char* const kItems[kColorSpaceCount] = {
        "Colorspace sRGB",          "Colorspace Adobe RGB",         "Colorspace ProPhoto RGB",
        "Colorspace Apple RGB",     "Colorspace Best RGB",          "Colorspace Wide Gamut RGB",
        "Colorspace Colormatch RGB", "Colorspace NTSC RGB",         "Colorspace PAL/SECAM RGB",
        "Colorspace Beta RGB",      "Colorspace Bruce RGB",         "Colorspace CIE RGB",
        "Colorspace Don RGB 4",     "Colorspace ECI RGB",           "Colorspace Ekta Space PS5",
        "Colorspace SMPTE-C RGB",   "Colorspace sRGB-D65",          "Colorspace Adobe RGB-D65",
        "Colorspace Apple RGB-D65", "Colorspace Bruce RGB-D65",     "Colorspace PAL/SECAM RGB-D65",
        "Colorspace SMPTE-C RGB-D65", "Colorspace NTSC RGB-C",      "Colorspace CIE RGB-E"};
    if (index < 0 || index >= kColorSpaceCount)
        return QString();
    return QString::fromLatin1(kItems[index]);
}

int HDRRAWDevelopmentWindow::exec()
{
    m_bConfirmed = false;
    ++m_iShown;
    return m_bConfirmed ? 1 : 0;
}

void HDRRAWDevelopmentWindow::resetToDefaults()
{
    // A default window of its own, which must not stay the reachable one.
    HDRRAWDevelopmentWindow* const reachable = g_pRawDevelopmentWindow;
    const HDRRAWDevelopmentWindow defaults;
    g_pRawDevelopmentWindow = reachable;
    std::copy(std::begin(defaults.m_abGroups), std::end(defaults.m_abGroups), std::begin(m_abGroups));
    std::copy(std::begin(defaults.m_abChecks), std::end(defaults.m_abChecks), std::begin(m_abChecks));
    m_fSharpness = defaults.m_fSharpness;
    m_iColorSpace = defaults.m_iColorSpace;
    m_fTemperature = defaults.m_fTemperature;
    m_iDenoiseQuality = defaults.m_iDenoiseQuality;
    m_iScalingPercent = defaults.m_iScalingPercent;
    m_iScalingMethod = defaults.m_iScalingMethod;
    m_fDeGhost = defaults.m_fDeGhost;
    m_iAlignQuality = defaults.m_iAlignQuality;
    m_fAlignRadius = defaults.m_fAlignRadius;
    m_fAlignAccuracy = defaults.m_fAlignAccuracy;
    m_iAlignInterpolation = defaults.m_iAlignInterpolation;
    m_fDeGhostSharpness = defaults.m_fDeGhostSharpness;
    m_fDeGhostGradient = defaults.m_fDeGhostGradient;
    m_fDeGhostGradientMinimum = defaults.m_fDeGhostGradientMinimum;
    m_iDeGhostLocalMethod = defaults.m_iDeGhostLocalMethod;
    m_bDeGhostLocalMethodEnabled = defaults.m_bDeGhostLocalMethodEnabled;
    m_bDeGhostPanorama = defaults.m_bDeGhostPanorama;
}
