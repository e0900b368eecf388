/*
 * Turns a mask slot's relative brush settings into the size and strengths the engine takes, and
 * keeps them in settings files. The relative values outlive a change of image, while the ranges
 * hold what depends on it, so InitRanges has to run before GetBrush can give a size above the
 * minimum. Loading bounds what it reads, and a missing key leaves the value already held. The
 * brush area at the end is a separate record that counts as valid only once every part is filled
 * in.
 */
#include "gui/tools/selectivepainter/sepa_paint_params.h"

#include "foundation/helper_math.h"
#include "gui/widgets/gui_support.h"

#include <QSettings>

#include <algorithm>
#include <cmath>

namespace {

// SaveData and LoadData share these keys; a changed spelling would make LoadData pass over the
// values in files already written.
const char* const kRayCastKey = "m_bRayCastEnabled";
const char* const kPickModeKey = "m_iPickMode";
const char* const kBrushSizeKey = "m_fBrushSizeRel";
const char* const kOpacityKey = "m_fOpacityRel";
const char* const kEdgeDetectKey = "m_fEdgeDetectRel";
const char* const kSoftnessKey = "m_fSoftnessRel";
const char* const kToleranceKey = "m_fToleranceRel";
// Version 2.0 files chose luminance picking by a flag of their own.
const char* const kPickLuminanceKey = "m_bPickLuminanceEnabled";

// A settings file can hold any integer: 0 or -4 becomes 1, and 9 becomes 3.
int ClampPickMode(int mode)
{
    return std::clamp(mode, CSePa_PaintParam::kPickModeFirst, CSePa_PaintParam::kPickModeLast);
}

} // namespace

// The defaults are stored twice: one copy to edit, one that Reset can return to.
CSePa_PaintParam::CSePa_PaintParam(int kind, int index, const SSePa_PaintValues& defaults)
    : SSePa_ParamBase(kind, index), m_Values(defaults), m_Defaults(defaults)
{
}

void CSePa_PaintParam::ResetRanges()
{
    m_bRangesSet = false;
    // With minimum and maximum both 2, GetBrush yields 2 pixels for any relative size until
    // InitRanges widens the range.
    m_iBrushSizeMin = kMinBrushSizePx;
    m_iBrushSizeMax = kMinBrushSizePx;
    m_fOpacityMin = m_fEdgeDetectMin = m_fSoftnessMin = m_fToleranceMin = 0.0f;
    m_fOpacityMax = m_fEdgeDetectMax = m_fSoftnessMax = m_fToleranceMax = 1.0f;
}

void CSePa_PaintParam::Reset()
{
    ResetRanges();
    m_Values = m_Defaults;
}

void CSePa_PaintParam::InitRanges(float scale)
{
    ResetRanges();
    // A scale of 0.5 gives 707 pixels; 0 is raised to 2, and 2.0 is held at 1414.
    m_iBrushSizeMax = std::clamp(Helper::Round(scale * float(kBrushImageSide)), kMinBrushSizePx, kBrushImageSide);
    m_bRangesSet = true;
}

void CSePa_PaintParam::SetBrushSizeRel(float size)
{
    GUI::LogLine(QStringLiteral("CSePa_PaintParam::SetBrushSizeRel() -> %1").arg(double(size)));
    m_Values.m_fBrushSizeRel = SePa::ClampRel(size, m_Values.m_fBrushSizeRel);
}

SSePa_Brush CSePa_PaintParam::GetBrush() const
{
    SSePa_Brush brush;
    brush.m_iMode = m_Values.m_iPickMode;
    brush.m_iBrushType = m_Values.m_bRayCastEnabled ? 1 : 2;
    brush.m_iSizePx = Helper::LerpInt(m_iBrushSizeMin, m_iBrushSizeMax, m_Values.m_fBrushSizeRel);
    // Relative to the 1414-pixel brush image, not to the slider: with a range of 2..707 and the
    // slider at 0.5 the brush is about 354 pixels, so this is about 0.25.
    brush.m_fSizeRel = std::clamp(float(brush.m_iSizePx) / float(kBrushImageSide), 0.0f, 1.0f);
    brush.m_fOpacity = SePa::LerpBounded(m_fOpacityMin, m_fOpacityMax, m_Values.m_fOpacityRel);
    brush.m_fEdgeDetect = SePa::LerpBounded(m_fEdgeDetectMin, m_fEdgeDetectMax, m_Values.m_fEdgeDetectRel);
    brush.m_fSoftness = SePa::LerpBounded(m_fSoftnessMin, m_fSoftnessMax, m_Values.m_fSoftnessRel);
    brush.m_fTolerance = SePa::LerpBounded(m_fToleranceMin, m_fToleranceMax, m_Values.m_fToleranceRel);
    return brush;
}

void CSePa_PaintParam::SaveData(QSettings& settings) const
{
    settings.setValue(QLatin1String(kRayCastKey), m_Values.m_bRayCastEnabled);
    settings.setValue(QLatin1String(kPickModeKey), m_Values.m_iPickMode);
    settings.setValue(QLatin1String(kBrushSizeKey), m_Values.m_fBrushSizeRel);
    settings.setValue(QLatin1String(kOpacityKey), m_Values.m_fOpacityRel);
    settings.setValue(QLatin1String(kEdgeDetectKey), m_Values.m_fEdgeDetectRel);
    settings.setValue(QLatin1String(kSoftnessKey), m_Values.m_fSoftnessRel);
    settings.setValue(QLatin1String(kToleranceKey), m_Values.m_fToleranceRel);
}

void CSePa_PaintParam::LoadData(QSettings& settings, const SSePa_DataVersion& version)
{
    SSePa_PaintValues& v = m_Values;
    v.m_bRayCastEnabled = SePa::ReadBool(settings, QLatin1String(kRayCastKey), v.m_bRayCastEnabled);
    v.m_iPickMode = ClampPickMode(SePa::ReadInt(settings, QLatin1String(kPickModeKey), v.m_iPickMode));
    v.m_fBrushSizeRel = SePa::ReadRel(settings, QLatin1String(kBrushSizeKey), v.m_fBrushSizeRel);
    v.m_fOpacityRel = SePa::ReadRel(settings, QLatin1String(kOpacityKey), v.m_fOpacityRel);
    v.m_fEdgeDetectRel = SePa::ReadRel(settings, QLatin1String(kEdgeDetectKey), v.m_fEdgeDetectRel);
    v.m_fSoftnessRel = SePa::ReadRel(settings, QLatin1String(kSoftnessKey), v.m_fSoftnessRel);
    v.m_fToleranceRel = SePa::ReadRel(settings, QLatin1String(kToleranceKey), v.m_fToleranceRel);
    // Has to follow the normal pick mode read, since the old flag overrides it: a 2.0 file with
    // mode 1 and the flag set ends at 2, while in a 2.1 file the flag is ignored.
    if (version.iMajor == 2 && version.iMinor == 0 && SePa::ReadBool(settings, QLatin1String(kPickLuminanceKey), false))
        v.m_iPickMode = 2;
}

void SSePa_BrushArea::Reset()
{
    *this = SSePa_BrushArea();
}

void SSePa_BrushArea::Set(const QPoint& viewPos, const QPoint& imagePos, int sizePx, float sizeRel,
                          const QImage& brushImage)
{
    Reset();
    m_AreaViewPos = viewPos;
    m_AreaImagePos = imagePos;
    m_iAreaSizePx = sizePx;
    m_fAreaSizeRel = sizeRel;
    m_AreaBrushImage = brushImage;
    m_bAreaValid = true;
}

bool SSePa_BrushArea::IsValid() const
{
    // A default-built area fails this test, and the painter passes one on purpose to ask for a
    // recalculation of the whole image.
    return m_bAreaValid && m_iAreaSizePx > 0 && m_fAreaSizeRel > 0.0f && m_AreaViewPos.x() >= 0 &&
           m_AreaViewPos.y() >= 0 && m_AreaImagePos.x() >= 0 && m_AreaImagePos.y() >= 0 &&
           !m_AreaBrushImage.isNull();
}
