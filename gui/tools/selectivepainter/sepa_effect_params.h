#pragma once
// The effect parameters of one mask slot: the smart mode of a Standard
// effect, the source image and adjustments of a Composite mask, the texture
// adjustments, the ambient light and ten lights of the 3D mask and the target
// colour of a Colorize mask. Adjustable values are relative (0..1) to an
// entry of the range table.

#include "gui/tools/selectivepainter/sepa_param_base.h"

#include <QColor>
#include <QPointF>
#include <QString>

class QSettings;

struct SSePa_ParamRange
{
    float fMin;
    float fMax;
    float fDefault;

    // fMin + rel x (fMax - fMin), bounded to the range.
    float ToAbs(float rel) const;
    // The default's place in the range, 0..1 (0 for an empty range).
    float RelDefault() const;
};

// One entry per ranged member, in member order.
enum ESePa_ParamRange
{
    eSEPA_RANGE_COM_ZOOM,
    eSEPA_RANGE_COM_SCROLL_H,
    eSEPA_RANGE_COM_SCROLL_V,
    eSEPA_RANGE_COM_DISTORT_H,
    eSEPA_RANGE_COM_DISTORT_V,
    eSEPA_RANGE_COM_LUMINANCE,
    eSEPA_RANGE_COM_CONTRAST,
    eSEPA_RANGE_COM_SATURATION,
    eSEPA_RANGE_COM_TEMPERATUR,
    eSEPA_RANGE_COM_BALANCE_RED,
    eSEPA_RANGE_COM_BALANCE_GRN,
    eSEPA_RANGE_COM_BALANCE_BLU,
    eSEPA_RANGE_COM_BALANCE_LIGHT,
    eSEPA_RANGE_COM_BALANCE_SHADOW,
    eSEPA_RANGE_COM_ASPECT,
    eSEPA_RANGE_TXT_SCALE,
    eSEPA_RANGE_TXT_SCALE_H,
    eSEPA_RANGE_TXT_SCALE_V,
    eSEPA_RANGE_TXT_OFFSET_H,
    eSEPA_RANGE_TXT_OFFSET_V,
    eSEPA_RANGE_TXT_PERSPECTIVE_H,
    eSEPA_RANGE_TXT_PERSPECTIVE_V,
    eSEPA_RANGE_TXT_SPECULARITY,
    eSEPA_RANGE_TXT_LUMINANCE,
    eSEPA_RANGE_TXT_CONTRAST,
    eSEPA_RANGE_TXT_GAMMA_R,
    eSEPA_RANGE_TXT_GAMMA_G,
    eSEPA_RANGE_TXT_GAMMA_B,
    eSEPA_RANGE_TXT_IMAGE_STRUCTURE,
    eSEPA_RANGE_TXT_DISTORT_H,
    eSEPA_RANGE_TXT_DISTORT_V,
    eSEPA_RANGE_TXT_COLOR_SOURCE,
    eSEPA_RANGE_COUNT
};

// The range of an entry; the first entry for a value outside the table.
const SSePa_ParamRange& SePa_ParamRange(int entry);

struct SSePa_MaskEffectParam : public SSePa_ParamBase
{
    static constexpr int kLights = 10;
    static constexpr int kTextureQualityMax = 2;
    static constexpr int kShadowTypeMax = 4;

    // Kind = mask type + 1 with the slot position (the 3D record index -1);
    // kind 0 for records that are never stored.
    SSePa_MaskEffectParam(int kind = 0, int index = -1);

    // Every adjustable value to its default; the image path, tiling, auto
    // aspect, source size and texture index stay.
    void SetDefaults();
    void Set3DDefaults();
    // Light 0..9 back to its defaults; false for any other number.
    bool SetLightDefaults(int light);
    // Everything back to a fresh record's state (kind and index stay).
    void ResetAll();

    // Whether any adjustable value differs; the image path, tiling, auto
    // aspect, source size, texture index and the shadow warning do not count.
    bool operator!=(const SSePa_MaskEffectParam& other) const;
    bool operator==(const SSePa_MaskEffectParam& other) const { return !(*this != other); }
    bool LightsDiffer(const SSePa_MaskEffectParam& other) const;
    bool LightDiffers(int light, const SSePa_MaskEffectParam& other) const;

    // The keys of the record's own mask type in its own group; kind 0 writes
    // nothing, Colorfilter no key and no group.
    void SaveData(QSettings& settings) const;
    // Resets the record, then reads its keys. A missing or unreadable key
    // keeps the default; relative values are bounded to 0..1 (a NaN keeps
    // the default), the texture quality to 0..2 and the shadow types to 0..4.
    void LoadData(QSettings& settings);

    bool bSTD_SmartMode = true;

    QString strCOM_ImagePath;
    bool bCOM_Tiling = false;
    bool bCOM_AutoAspect = false;
    int iCOM_OriginalWidth = 0;
    int iCOM_OriginalHeight = 0;
    float fCOM_ZoomRel = 0.5f;
    float fCOM_ScrollHRel = 0.5f;
    float fCOM_ScrollVRel = 0.5f;
    float fCOM_DistortHRel = 0.5f;
    float fCOM_DistortVRel = 0.5f;
    float fCOM_LuminanceRel = 0.5f;
    float fCOM_ContrastRel = 0.5f;
    float fCOM_SaturationRel = 0.5f;
    float fCOM_TemperaturRel = 0.35f;
    float fCOM_BalanceRedRel = 0.5f;
    float fCOM_BalanceGrnRel = 0.5f;
    float fCOM_BalanceBluRel = 0.5f;
    float fCOM_BalanceLightRel = 0.5f;
    float fCOM_BalanceShadowRel = 0.5f;
    float fCOM_AspectRel = 0.5f;

    int iTXT_TextureIdx = -1;
    int iTXT_TextureQuality = 0;
    float fTXT_ScaleRel = 0.0f;
    float fTXT_ScaleHRel = 0.5f;
    float fTXT_ScaleVRel = 0.5f;
    float fTXT_OffsetHRel = 0.5f;
    float fTXT_OffsetVRel = 0.5f;
    float fTXT_PerspectiveHRel = 0.5f;
    float fTXT_PerspectiveVRel = 0.5f;
    float fTXT_SpecularityRel = 0.0f;
    float fTXT_LuminanceRel = 0.5f;
    float fTXT_ContrastRel = 0.5f;
    float fTXT_GammaRRel = 0.5f;
    float fTXT_GammaGRel = 0.5f;
    float fTXT_GammaBRel = 0.5f;
    float fTXT_ImageStructureRel = 0.2f;
    float fTXT_DistortHRel = 0.5f;
    float fTXT_DistortVRel = 0.5f;
    float fTXT_ColorSourceRel = 0.5f;

    bool _bLIGHT_ShadowWarningShown_ = false;
    float fLIGHT_AmbientIntensityRel = 0.5f;
    float fLIGHT_UVSmoothing = 0.25f;
    float fLIGHT_ProtectWhiteIntensityRel = 0.0f;
    float fLIGHT_ProtectBlackIntensityRel = 0.0f;
    QColor ColLIGHT_AmbientColor;
    bool pbLIGHT_Active[kLights] = {};
    float pfLIGHT_IntensityRel[kLights] = {};
    QPointF pfPntLIGHT_PositionRel[kLights];
    float pfLIGHT_RadiusRel[kLights] = {};
    float pfLIGHT_SpecularityRel[kLights] = {};
    float pfLIGHT_GlowIntensityRel[kLights] = {};
    float pfLIGHT_DepthRel[kLights] = {};
    bool pbLIGHT_DepthAdaptive[kLights] = {};
    int piLIGHT_ShadowType[kLights] = {};
    QColor pColLIGHT_Color[kLights];

    QColor ColCOLORIZE_DstColor;
    float fCOLORIZE_Luminance = 1.0f;
    float fCOLORIZE_Brightness = 0.5f;
    float fCOLORIZE_Contrast = 0.5f;

    // The ranged members in range-table order.
    static float SSePa_MaskEffectParam::* const s_RangedMembers[eSEPA_RANGE_COUNT];
};
