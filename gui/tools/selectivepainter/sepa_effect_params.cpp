/*
 * Keeps the parameters of a mask effect: their ranges, defaults, comparison, and storage in
 * settings. Most numbers are held as relative values, and a range turns them into absolute ones.
 * The range table and the member table share one index, so defaults and comparison run as loops
 * over both; further tables pair settings keys with members for saving and loading. A record has
 * the fields of every effect type, but storage handles just those of its own kind. Loading first
 * resets the whole record, so whatever the settings do not supply ends up at a defined value.
 */
#include "gui/tools/selectivepainter/sepa_effect_params.h"

#include "foundation/helper_math.h"
#include "gui/tools/selectivepainter/sepa_mask_description.h"

#include <QSettings>

#include <algorithm>
#include <cmath>

namespace {

// Minimum, maximum and default, all absolute. The row order must match both the range enum and
// s_RangedMembers, since one index addresses all three. A row missing at the end would compile as
// zeros and give a relative default of 0.
constexpr SSePa_ParamRange kEffectRanges[eSEPA_RANGE_COUNT] = {
    {0.5f, 1.5f, 1.0f},    // COM zoom
    {-1.0f, 1.0f, 0.0f},   // COM scroll H
    {-1.0f, 1.0f, 0.0f},   // COM scroll V
    {-1.0f, 1.0f, 0.0f},   // COM distort H
    {-1.0f, 1.0f, 0.0f},   // COM distort V
    {0.1f, 1.9f, 1.0f},    // COM luminance
    {0.0f, 1.0f, 0.5f},    // COM contrast
    {0.0f, 1.0f, 0.5f},    // COM saturation
    {0.0f, 1.0f, 0.35f},   // COM temperature
    {0.0f, 1.0f, 0.5f},    // COM balance red
    {0.0f, 1.0f, 0.5f},    // COM balance green
    {0.0f, 1.0f, 0.5f},    // COM balance blue
    {0.0f, 1.0f, 0.5f},    // COM balance highlights
    {0.0f, 1.0f, 0.5f},    // COM balance shadows
    {0.1f, 1.9f, 1.0f},    // COM aspect
    {1.0f, 20.0f, 1.0f},   // TXT scale
    {-1.0f, 1.0f, 0.0f},   // TXT scale H
    {-1.0f, 1.0f, 0.0f},   // TXT scale V
    {-1.0f, 1.0f, 0.0f},   // TXT offset H
    {-1.0f, 1.0f, 0.0f},   // TXT offset V
    {-1.0f, 1.0f, 0.0f},   // TXT perspective H
    {-1.0f, 1.0f, 0.0f},   // TXT perspective V
    {1.0f, 256.0f, 1.0f},  // TXT specularity
    {0.0f, 2.0f, 1.0f},    // TXT luminance
    {-1.0f, 1.0f, 0.0f},   // TXT contrast
    {0.0f, 1.0f, 0.5f},    // TXT gamma R
    {0.0f, 1.0f, 0.5f},    // TXT gamma G
    {0.0f, 1.0f, 0.5f},    // TXT gamma B
    {0.0f, 2.0f, 0.4f},    // TXT image structure
    {-1.0f, 1.0f, 0.0f},   // TXT distort H
    {-1.0f, 1.0f, 0.0f},   // TXT distort V
    {0.0f, 1.0f, 0.5f},    // TXT colour source
};

using EffectFloatMember = float SSePa_MaskEffectParam::*;

// Ties a settings key to the member it stores, so that saving and loading walk the same list and
// cannot drift apart.
struct SEffectFloatKey
{
    // Part of the stored format: after a change of spelling, values saved under the old key are no
    // longer found.
    const char* key;
    EffectFloatMember member;
};

// Stored Composite floats: the five balance values have no key.
const SEffectFloatKey kComFloatKeys[] = {
    {"fCOM_ZoomRel", &SSePa_MaskEffectParam::fCOM_ZoomRel},
    {"fCOM_ScrollHRel", &SSePa_MaskEffectParam::fCOM_ScrollHRel},
    {"fCOM_ScrollVRel", &SSePa_MaskEffectParam::fCOM_ScrollVRel},
    {"fCOM_DistortHRel", &SSePa_MaskEffectParam::fCOM_DistortHRel},
    {"fCOM_DistortVRel", &SSePa_MaskEffectParam::fCOM_DistortVRel},
    {"fCOM_LuminanceRel", &SSePa_MaskEffectParam::fCOM_LuminanceRel},
    {"fCOM_ContrastRel", &SSePa_MaskEffectParam::fCOM_ContrastRel},
    {"fCOM_SaturationRel", &SSePa_MaskEffectParam::fCOM_SaturationRel},
    {"fCOM_TemperaturRel", &SSePa_MaskEffectParam::fCOM_TemperaturRel},
    {"fCOM_AspectRel", &SSePa_MaskEffectParam::fCOM_AspectRel},
};

// Covers every texture value of the range table. Texture index and quality are integers and are
// stored separately.
const SEffectFloatKey kTxtFloatKeys[] = {
    {"fTXT_ScaleRel", &SSePa_MaskEffectParam::fTXT_ScaleRel},
    {"fTXT_ScaleHRel", &SSePa_MaskEffectParam::fTXT_ScaleHRel},
    {"fTXT_ScaleVRel", &SSePa_MaskEffectParam::fTXT_ScaleVRel},
    {"fTXT_OffsetHRel", &SSePa_MaskEffectParam::fTXT_OffsetHRel},
    {"fTXT_OffsetVRel", &SSePa_MaskEffectParam::fTXT_OffsetVRel},
    {"fTXT_PerspectiveHRel", &SSePa_MaskEffectParam::fTXT_PerspectiveHRel},
    {"fTXT_PerspectiveVRel", &SSePa_MaskEffectParam::fTXT_PerspectiveVRel},
    {"fTXT_SpecularityRel", &SSePa_MaskEffectParam::fTXT_SpecularityRel},
    {"fTXT_LuminanceRel", &SSePa_MaskEffectParam::fTXT_LuminanceRel},
    {"fTXT_ContrastRel", &SSePa_MaskEffectParam::fTXT_ContrastRel},
    {"fTXT_GammaRRel", &SSePa_MaskEffectParam::fTXT_GammaRRel},
    {"fTXT_GammaGRel", &SSePa_MaskEffectParam::fTXT_GammaGRel},
    {"fTXT_GammaBRel", &SSePa_MaskEffectParam::fTXT_GammaBRel},
    {"fTXT_ImageStructureRel", &SSePa_MaskEffectParam::fTXT_ImageStructureRel},
    {"fTXT_DistortHRel", &SSePa_MaskEffectParam::fTXT_DistortHRel},
    {"fTXT_DistortVRel", &SSePa_MaskEffectParam::fTXT_DistortVRel},
    {"fTXT_ColorSourceRel", &SSePa_MaskEffectParam::fTXT_ColorSourceRel},
};

// The general light values only; the values of the single lights are arrays and get numbered keys
// from EffectLightKey. None of these has a row in the range table, so their defaults are set by
// hand in Set3DDefaults.
const SEffectFloatKey kLightFloatKeys[] = {
    {"fLIGHT_AmbientIntensityRel", &SSePa_MaskEffectParam::fLIGHT_AmbientIntensityRel},
    {"fLIGHT_UVSmoothing", &SSePa_MaskEffectParam::fLIGHT_UVSmoothing},
    {"fLIGHT_ProtectWhiteIntensityRel", &SSePa_MaskEffectParam::fLIGHT_ProtectWhiteIntensityRel},
    {"fLIGHT_ProtectBlackIntensityRel", &SSePa_MaskEffectParam::fLIGHT_ProtectBlackIntensityRel},
};

// Also without rows in the range table; the defaults stand at the end of SetDefaults.
const SEffectFloatKey kColorizeFloatKeys[] = {
    {"fCOLORIZE_Luminance", &SSePa_MaskEffectParam::fCOLORIZE_Luminance},
    {"fCOLORIZE_Brightness", &SSePa_MaskEffectParam::fCOLORIZE_Brightness},
    {"fCOLORIZE_Contrast", &SSePa_MaskEffectParam::fCOLORIZE_Contrast},
};

const QColor kEffectWhite(255, 255, 255, 255);
const QColor kEffectGrey(128, 128, 128, 255);

// Builds the key of one light's value with a zero-padded index of two digits: "pbLIGHT_Active" and
// light 3 give "pbLIGHT_Active_03". Saving and loading both use it, so the padding is part of the
// stored format.
QString EffectLightKey(const char* key, int light)
{
    return QStringLiteral("%1_%2").arg(QLatin1String(key)).arg(light, 2, 10, QLatin1Char('0'));
}

// The array length is deduced, so a key table can grow without a count to maintain.
template <size_t N>
void SaveEffectFloats(QSettings& settings, const SSePa_MaskEffectParam& p, const SEffectFloatKey (&keys)[N])
{
    for (const SEffectFloatKey& k : keys)
        settings.setValue(QLatin1String(k.key), p.*(k.member));
}

template <size_t N>
void LoadEffectFloats(const QSettings& settings, SSePa_MaskEffectParam& p, const SEffectFloatKey (&keys)[N])
{
    // The member's present value is handed in as the fallback. LoadData has reset the record by
    // then, so this is the default.
    for (const SEffectFloatKey& k : keys)
        p.*(k.member) = SePa::ReadRel(settings, QLatin1String(k.key), p.*(k.member));
}

// Exact equality (a NaN differs from everything).
bool EffectFloatsDiffer(float a, float b)
{
    return !(a == b);
}

} // namespace

// Relative 0 gives the minimum and 1 the maximum; for the composite zoom 0.5 gives 0.5 + 0.5 *
// (1.5 - 0.5) = 1.0.
float SSePa_ParamRange::ToAbs(float rel) const
{
    return SePa::LerpBounded(fMin, fMax, rel);
}

// The inverse of ToAbs for the default: the image structure row {0, 2, 0.4} gives 0.2, and a row
// {-1, 1, 0} gives 0.5.
float SSePa_ParamRange::RelDefault() const
{
    // Written as a negation so that a NaN limit is caught along with an empty or reversed range;
    // no division by zero can follow.
    if (!(fMax > fMin))
        return 0.0f;
    return std::clamp((fDefault - fMin) / (fMax - fMin), 0.0f, 1.0f);
}

// An entry outside the table yields the first row, the composite zoom, so the returned reference
// is valid for any argument.
const SSePa_ParamRange& SePa_ParamRange(int entry)
{
    return kEffectRanges[entry >= 0 && entry < eSEPA_RANGE_COUNT ? entry : 0];
}

// Gives the loops in SetDefaults and operator!= access to the members by range index. The order
// must match kEffectRanges, or a member would get another one's default. A missing entry would be
// a null member pointer, which those loops would dereference.
float SSePa_MaskEffectParam::* const SSePa_MaskEffectParam::s_RangedMembers[eSEPA_RANGE_COUNT] = {
    &SSePa_MaskEffectParam::fCOM_ZoomRel,
    &SSePa_MaskEffectParam::fCOM_ScrollHRel,
    &SSePa_MaskEffectParam::fCOM_ScrollVRel,
    &SSePa_MaskEffectParam::fCOM_DistortHRel,
    &SSePa_MaskEffectParam::fCOM_DistortVRel,
    &SSePa_MaskEffectParam::fCOM_LuminanceRel,
    &SSePa_MaskEffectParam::fCOM_ContrastRel,
    &SSePa_MaskEffectParam::fCOM_SaturationRel,
    &SSePa_MaskEffectParam::fCOM_TemperaturRel,
    &SSePa_MaskEffectParam::fCOM_BalanceRedRel,
    &SSePa_MaskEffectParam::fCOM_BalanceGrnRel,
    &SSePa_MaskEffectParam::fCOM_BalanceBluRel,
    &SSePa_MaskEffectParam::fCOM_BalanceLightRel,
    &SSePa_MaskEffectParam::fCOM_BalanceShadowRel,
    &SSePa_MaskEffectParam::fCOM_AspectRel,
    &SSePa_MaskEffectParam::fTXT_ScaleRel,
    &SSePa_MaskEffectParam::fTXT_ScaleHRel,
    &SSePa_MaskEffectParam::fTXT_ScaleVRel,
    &SSePa_MaskEffectParam::fTXT_OffsetHRel,
    &SSePa_MaskEffectParam::fTXT_OffsetVRel,
    &SSePa_MaskEffectParam::fTXT_PerspectiveHRel,
    &SSePa_MaskEffectParam::fTXT_PerspectiveVRel,
    &SSePa_MaskEffectParam::fTXT_SpecularityRel,
    &SSePa_MaskEffectParam::fTXT_LuminanceRel,
    &SSePa_MaskEffectParam::fTXT_ContrastRel,
    &SSePa_MaskEffectParam::fTXT_GammaRRel,
    &SSePa_MaskEffectParam::fTXT_GammaGRel,
    &SSePa_MaskEffectParam::fTXT_GammaBRel,
    &SSePa_MaskEffectParam::fTXT_ImageStructureRel,
    &SSePa_MaskEffectParam::fTXT_DistortHRel,
    &SSePa_MaskEffectParam::fTXT_DistortVRel,
    &SSePa_MaskEffectParam::fTXT_ColorSourceRel,
};

SSePa_MaskEffectParam::SSePa_MaskEffectParam(int kind, int index) : SSePa_ParamBase(kind, index)
{
    SetDefaults();
}

// Resets the adjustable values of all effect types, whatever the record's kind. Image path,
// tiling, automatic aspect, original size and texture index stay as they are, so a chosen image or
// texture survives; ResetAll clears those too.
void SSePa_MaskEffectParam::SetDefaults()
{
    // On for new and reset records, unlike the fallback used when loading.
    bSTD_SmartMode = true;
    // The members hold relative values, so the absolute defaults are converted: composite
    // luminance {0.1, 1.9, 1.0} is stored as 0.9 / 1.8 = 0.5, texture scale {1, 20, 1} as 0.
    for (int i = 0; i < eSEPA_RANGE_COUNT; ++i)
        this->*(s_RangedMembers[i]) = kEffectRanges[i].RelDefault();
    iTXT_TextureQuality = 0;
    Set3DDefaults();
    ColCOLORIZE_DstColor = kEffectGrey;
    fCOLORIZE_Luminance = 1.0f;
    fCOLORIZE_Brightness = 0.5f;
    fCOLORIZE_Contrast = 0.5f;
}

// Resets the 3D part alone and leaves the other effect types untouched. The flag for the shadow
// warning is cleared with it.
void SSePa_MaskEffectParam::Set3DDefaults()
{
    _bLIGHT_ShadowWarningShown_ = false;
    fLIGHT_AmbientIntensityRel = 0.5f;
    fLIGHT_UVSmoothing = 0.25f;
    fLIGHT_ProtectWhiteIntensityRel = 0.0f;
    fLIGHT_ProtectBlackIntensityRel = 0.0f;
    ColLIGHT_AmbientColor = kEffectWhite;
    for (int i = 0; i < kLights; ++i)
        SetLightDefaults(i);
}

// Resets one light and switches it off. An index out of range changes nothing and returns false.
bool SSePa_MaskEffectParam::SetLightDefaults(int light)
{
    if (light < 0 || light >= kLights)
        return false;
    pbLIGHT_Active[light] = false;
    pfLIGHT_IntensityRel[light] = 0.5f;
    pfPntLIGHT_PositionRel[light] = QPointF(0.5, 0.5);
    pfLIGHT_RadiusRel[light] = 0.5f;
    pfLIGHT_SpecularityRel[light] = 0.0f;
    pfLIGHT_GlowIntensityRel[light] = 0.0f;
    pfLIGHT_DepthRel[light] = 0.5f;
    pbLIGHT_DepthAdaptive[light] = true;
    piLIGHT_ShadowType[light] = 0;
    pColLIGHT_Color[light] = kEffectWhite;
    return true;
}

// Brings the whole record to its empty state, including what SetDefaults keeps. LoadData relies on
// this to leave nothing of the earlier content behind.
void SSePa_MaskEffectParam::ResetAll()
{
    strCOM_ImagePath.clear();
    bCOM_Tiling = false;
    bCOM_AutoAspect = false;
    iCOM_OriginalWidth = 0;
    iCOM_OriginalHeight = 0;
    // -1 means no texture is chosen; it is also the lowest value LoadData lets through.
    iTXT_TextureIdx = -1;
    SetDefaults();
}

// Compares one light with the light of the same index in the other record. An index out of range
// counts as no difference.
bool SSePa_MaskEffectParam::LightDiffers(int light, const SSePa_MaskEffectParam& o) const
{
    if (light < 0 || light >= kLights)
        return false;
    const int i = light;
    const QPointF& a = pfPntLIGHT_PositionRel[i];
    const QPointF& b = o.pfPntLIGHT_PositionRel[i];
    // An absolute tolerance per axis: 0.5 and 0.5 + 1e-13 count as the same position. The float
    // values below are compared exactly.
    const bool positionEqual = std::fabs(a.x() - b.x()) <= 1e-12 && std::fabs(a.y() - b.y()) <= 1e-12;
    // An inactive light is compared in full too, so changing its colour or radius counts as a
    // difference. QColor equality includes the colour model: the same shade held as HSV and as RGB
    // differs.
    return pbLIGHT_Active[i] != o.pbLIGHT_Active[i] ||
           EffectFloatsDiffer(pfLIGHT_IntensityRel[i], o.pfLIGHT_IntensityRel[i]) || !positionEqual ||
           EffectFloatsDiffer(pfLIGHT_RadiusRel[i], o.pfLIGHT_RadiusRel[i]) ||
           EffectFloatsDiffer(pfLIGHT_SpecularityRel[i], o.pfLIGHT_SpecularityRel[i]) ||
           EffectFloatsDiffer(pfLIGHT_GlowIntensityRel[i], o.pfLIGHT_GlowIntensityRel[i]) ||
           EffectFloatsDiffer(pfLIGHT_DepthRel[i], o.pfLIGHT_DepthRel[i]) ||
           pbLIGHT_DepthAdaptive[i] != o.pbLIGHT_DepthAdaptive[i] ||
           piLIGHT_ShadowType[i] != o.piLIGHT_ShadowType[i] || pColLIGHT_Color[i] != o.pColLIGHT_Color[i];
}

// Compares the general light values first and then each light. The flag for the shadow warning is
// left out, so showing the warning does not make a record count as changed.
bool SSePa_MaskEffectParam::LightsDiffer(const SSePa_MaskEffectParam& o) const
{
    if (EffectFloatsDiffer(fLIGHT_AmbientIntensityRel, o.fLIGHT_AmbientIntensityRel) ||
        EffectFloatsDiffer(fLIGHT_UVSmoothing, o.fLIGHT_UVSmoothing) ||
        EffectFloatsDiffer(fLIGHT_ProtectWhiteIntensityRel, o.fLIGHT_ProtectWhiteIntensityRel) ||
        EffectFloatsDiffer(fLIGHT_ProtectBlackIntensityRel, o.fLIGHT_ProtectBlackIntensityRel) ||
        ColLIGHT_AmbientColor != o.ColLIGHT_AmbientColor)
        return true;
    for (int i = 0; i < kLights; ++i)
        if (LightDiffers(i, o))
            return true;
    return false;
}

// Covers what SetDefaults sets, except the flag for the shadow warning. Image path, tiling,
// automatic aspect, original size and texture index are not compared, nor are kind and index, so
// two records that differ only there count as equal here. A NaN in an exactly compared value makes
// a record differ even from itself.
bool SSePa_MaskEffectParam::operator!=(const SSePa_MaskEffectParam& o) const
{
    if (bSTD_SmartMode != o.bSTD_SmartMode || iTXT_TextureQuality != o.iTXT_TextureQuality)
        return true;
    for (int i = 0; i < eSEPA_RANGE_COUNT; ++i) {
        const float a = this->*(s_RangedMembers[i]);
        const float b = o.*(s_RangedMembers[i]);
        // The colour temperature alone is compared with a tolerance; the other ranged values must
        // match exactly.
        const bool equal = i == eSEPA_RANGE_COM_TEMPERATUR ? Helper::FuzzyEqual(a, b) : !EffectFloatsDiffer(a, b);
        if (!equal)
            return true;
    }
    if (LightsDiffer(o))
        return true;
    return ColCOLORIZE_DstColor != o.ColCOLORIZE_DstColor ||
           EffectFloatsDiffer(fCOLORIZE_Luminance, o.fCOLORIZE_Luminance) ||
           EffectFloatsDiffer(fCOLORIZE_Brightness, o.fCOLORIZE_Brightness) ||
           EffectFloatsDiffer(fCOLORIZE_Contrast, o.fCOLORIZE_Contrast);
}

// Writes only the fields that belong to the record's kind. The five balance values of a composite
// are not written and are therefore back at their defaults after loading.
void SSePa_MaskEffectParam::SaveData(QSettings& settings) const
{
    if (m_iKind == CSePa_MaskDescription::eCOLORFILTER + 1)
        return; // nothing of a Colorfilter record is stored
    // Kinds outside the mask types are ignored. BeginGroup stands last in the chain, so no group
    // is opened for them, and returning here needs no endGroup.
    if (m_iKind < eKIND_TYPE_FIRST || m_iKind >= eKIND_PAINT_FIRST || !BeginGroup(settings))
        return;
    // The kind is the mask type plus 1, hence the subtraction.
    switch (m_iKind - 1) {
    case CSePa_MaskDescription::eSTANDARD:
        settings.setValue(QStringLiteral("bSTD_SmartMode"), bSTD_SmartMode);
        break;
    case CSePa_MaskDescription::eCOMPOSITE:
        settings.setValue(QStringLiteral("strCOM_ImagePath"), strCOM_ImagePath);
        settings.setValue(QStringLiteral("bCOM_Tiling"), bCOM_Tiling);
        settings.setValue(QStringLiteral("bCOM_AutoAspect"), bCOM_AutoAspect);
        settings.setValue(QStringLiteral("iCOM_OriginalWidth"), iCOM_OriginalWidth);
        settings.setValue(QStringLiteral("iCOM_OriginalHeight"), iCOM_OriginalHeight);
        SaveEffectFloats(settings, *this, kComFloatKeys);
        break;
    case CSePa_MaskDescription::eTEXTURE:
        settings.setValue(QStringLiteral("iTXT_TextureIdx"), iTXT_TextureIdx);
        settings.setValue(QStringLiteral("iTXT_TextureQuality"), iTXT_TextureQuality);
        SaveEffectFloats(settings, *this, kTxtFloatKeys);
        break;
    case CSePa_MaskDescription::e3D:
        settings.setValue(QStringLiteral("_bLIGHT_ShadowWarningShown_"), _bLIGHT_ShadowWarningShown_);
        SaveEffectFloats(settings, *this, kLightFloatKeys);
        settings.setValue(QStringLiteral("ColLIGHT_AmbientColor"), ColLIGHT_AmbientColor);
        // All lights are written, the inactive ones as well, so their settings survive until they
        // are switched on again.
        for (int i = 0; i < kLights; ++i) {
            settings.setValue(EffectLightKey("pbLIGHT_Active", i), pbLIGHT_Active[i]);
            settings.setValue(EffectLightKey("pfLIGHT_IntensityRel", i), pfLIGHT_IntensityRel[i]);
            settings.setValue(EffectLightKey("pfPntLIGHT_PositionRel", i), pfPntLIGHT_PositionRel[i]);
            settings.setValue(EffectLightKey("pfLIGHT_RadiusRel", i), pfLIGHT_RadiusRel[i]);
            settings.setValue(EffectLightKey("pfLIGHT_SpecularityRel", i), pfLIGHT_SpecularityRel[i]);
            settings.setValue(EffectLightKey("pfLIGHT_GlowIntensityRel", i), pfLIGHT_GlowIntensityRel[i]);
            settings.setValue(EffectLightKey("pfLIGHT_DepthRel", i), pfLIGHT_DepthRel[i]);
            settings.setValue(EffectLightKey("pbLIGHT_DepthAdaptive", i), pbLIGHT_DepthAdaptive[i]);
            settings.setValue(EffectLightKey("piLIGHT_ShadowType", i), piLIGHT_ShadowType[i]);
            settings.setValue(EffectLightKey("pColLIGHT_Color", i), pColLIGHT_Color[i]);
        }
        break;
    case CSePa_MaskDescription::eCOLORIZE:
        settings.setValue(QStringLiteral("ColCOLORIZE_DstColor"), ColCOLORIZE_DstColor);
        SaveEffectFloats(settings, *this, kColorizeFloatKeys);
        break;
    default:
        break;
    }
    // Closes the group opened by BeginGroup. Each case has to leave by break: a return inside the
    // switch would keep the group open and put later keys under it.
    settings.endGroup();
}

// Fills the record from its settings group, mirroring SaveData case by case; a key added there
// needs its counterpart here.
void SSePa_MaskEffectParam::LoadData(QSettings& settings)
{
    // Comes before the checks, so a record whose kind does not fit or whose group cannot be opened
    // still ends in the reset state. It also sets the fallbacks that the reads below pass in.
    ResetAll();
    if (m_iKind < eKIND_TYPE_FIRST || m_iKind >= eKIND_PAINT_FIRST || !BeginGroup(settings))
        return;
    const QSettings& s = settings;
    switch (m_iKind - 1) {
    case CSePa_MaskDescription::eSTANDARD:
        // files without the key predate the smart mode: it stays off for them
        bSTD_SmartMode = SePa::ReadBool(s, QStringLiteral("bSTD_SmartMode"), false);
        break;
    case CSePa_MaskDescription::eCOMPOSITE:
        strCOM_ImagePath = SePa::ReadString(s, QStringLiteral("strCOM_ImagePath"), strCOM_ImagePath);
        bCOM_Tiling = SePa::ReadBool(s, QStringLiteral("bCOM_Tiling"), bCOM_Tiling);
        bCOM_AutoAspect = SePa::ReadBool(s, QStringLiteral("bCOM_AutoAspect"), bCOM_AutoAspect);
        // A negative stored size becomes 0, the value ResetAll uses.
        iCOM_OriginalWidth = std::max(0, SePa::ReadInt(s, QStringLiteral("iCOM_OriginalWidth"), iCOM_OriginalWidth));
        iCOM_OriginalHeight =
            std::max(0, SePa::ReadInt(s, QStringLiteral("iCOM_OriginalHeight"), iCOM_OriginalHeight));
        LoadEffectFloats(s, *this, kComFloatKeys);
        break;
    case CSePa_MaskDescription::eTEXTURE:
        // Anything below -1 is raised to -1, so a stored -5 reads as no texture.
        iTXT_TextureIdx = std::max(-1, SePa::ReadInt(s, QStringLiteral("iTXT_TextureIdx"), iTXT_TextureIdx));
        // Pulls a stored value outside the known quality steps to the nearest valid one; -3
        // becomes 0.
        iTXT_TextureQuality = std::clamp(SePa::ReadInt(s, QStringLiteral("iTXT_TextureQuality"), iTXT_TextureQuality),
                                         0, kTextureQualityMax);
        LoadEffectFloats(s, *this, kTxtFloatKeys);
        break;
    case CSePa_MaskDescription::e3D:
        _bLIGHT_ShadowWarningShown_ =
            SePa::ReadBool(s, QStringLiteral("_bLIGHT_ShadowWarningShown_"), _bLIGHT_ShadowWarningShown_);
        LoadEffectFloats(s, *this, kLightFloatKeys);
        ColLIGHT_AmbientColor = SePa::ReadColor(s, QStringLiteral("ColLIGHT_AmbientColor"), ColLIGHT_AmbientColor);
        // Each read passes the light's own reset value, so a light missing from the settings comes
        // back switched off, white and centred.
        for (int i = 0; i < kLights; ++i) {
            pbLIGHT_Active[i] = SePa::ReadBool(s, EffectLightKey("pbLIGHT_Active", i), pbLIGHT_Active[i]);
            pfLIGHT_IntensityRel[i] = SePa::ReadRel(s, EffectLightKey("pfLIGHT_IntensityRel", i), pfLIGHT_IntensityRel[i]);
            pfPntLIGHT_PositionRel[i] =
                SePa::ReadPointRel(s, EffectLightKey("pfPntLIGHT_PositionRel", i), pfPntLIGHT_PositionRel[i]);
            pfLIGHT_RadiusRel[i] = SePa::ReadRel(s, EffectLightKey("pfLIGHT_RadiusRel", i), pfLIGHT_RadiusRel[i]);
            pfLIGHT_SpecularityRel[i] =
                SePa::ReadRel(s, EffectLightKey("pfLIGHT_SpecularityRel", i), pfLIGHT_SpecularityRel[i]);
            pfLIGHT_GlowIntensityRel[i] =
                SePa::ReadRel(s, EffectLightKey("pfLIGHT_GlowIntensityRel", i), pfLIGHT_GlowIntensityRel[i]);
            pfLIGHT_DepthRel[i] = SePa::ReadRel(s, EffectLightKey("pfLIGHT_DepthRel", i), pfLIGHT_DepthRel[i]);
            pbLIGHT_DepthAdaptive[i] =
                SePa::ReadBool(s, EffectLightKey("pbLIGHT_DepthAdaptive", i), pbLIGHT_DepthAdaptive[i]);
            // Limited to 0 to kShadowTypeMax like the texture quality, so a damaged entry cannot
            // bring in an unknown shadow type.
            piLIGHT_ShadowType[i] =
                std::clamp(SePa::ReadInt(s, EffectLightKey("piLIGHT_ShadowType", i), piLIGHT_ShadowType[i]), 0,
                           kShadowTypeMax);
            pColLIGHT_Color[i] = SePa::ReadColor(s, EffectLightKey("pColLIGHT_Color", i), pColLIGHT_Color[i]);
        }
        break;
    case CSePa_MaskDescription::eCOLORIZE:
        ColCOLORIZE_DstColor = SePa::ReadColor(s, QStringLiteral("ColCOLORIZE_DstColor"), ColCOLORIZE_DstColor);
        LoadEffectFloats(s, *this, kColorizeFloatKeys);
        break;
    // A Colorfilter record gets here: SaveData stores nothing for it, so it keeps the reset
    // values.
    default:
        break;
    }
    settings.endGroup();
}
