#pragma once
// The selective painter's engine record: the images to work on, the area to
// recompute and, for every layer of every mask type, its mask, on flag,
// intensity and effect values. Plain data; it owns none of the memory it
// points to. Images are RGB48 of uiWidth x uiHeight, masks grey16 of
// uiMaskWidth x uiMaskHeight. Element k of a per-type array is layer k of
// that type (for Standard the sub-type id k).

#include <cstddef>

#define MP_SP_STD_LAYERS 15
#define MP_SP_CFL_LAYERS 10
#define MP_SP_CLZ_LAYERS 8
#define MP_SP_COM_LAYERS 12
#define MP_SP_TXT_LAYERS 16
#define MP_SP_LIGHTS 10
// Texture and image slots the texture layers may name.
#define MP_SP_TEXTURE_SLOTS 1280

struct SSePa_PainterData
{
    // ---- area and images ----
    int iAreaX;         // centre of the area to recompute in mask pixels, -1 = whole image
    int iAreaY;
    float fAreaScale;   // half side of the area: trunc(707 * fAreaScale) mask pixels
    unsigned int uiWidth;   // image size W x H
    unsigned int uiHeight;
    const unsigned short* pReference;  // unedited fusion result, never written
    unsigned short* pSource;           // image before the painter's effects
    unsigned short* pResult;           // output; may be pSource
    unsigned int uiMaskWidth;   // size w x h of every mask and composite picture
    unsigned int uiMaskHeight;

    // ---- Standard: one effect per sub-type id ----
    unsigned short* pStdMask[MP_SP_STD_LAYERS];
    int iStdActive[MP_SP_STD_LAYERS];      // 1 = on
    float fStdIntensity[MP_SP_STD_LAYERS]; // 0..1
    int iStdSmartMode[MP_SP_STD_LAYERS];   // 0 = plain variant

    // ---- Colorfilter ----
    unsigned short* pCflMask[MP_SP_CFL_LAYERS];
    int iCflActive[MP_SP_CFL_LAYERS];
    float fCflIntensity[MP_SP_CFL_LAYERS];

    // ---- Colorize ----
    unsigned short* pClzMask[MP_SP_CLZ_LAYERS];
    int iClzActive[MP_SP_CLZ_LAYERS];
    float fClzIntensity[MP_SP_CLZ_LAYERS];
    int iClzLayerFX[MP_SP_CLZ_LAYERS];
    float fClzColorR[MP_SP_CLZ_LAYERS];
    float fClzColorG[MP_SP_CLZ_LAYERS];
    float fClzColorB[MP_SP_CLZ_LAYERS];
    float fClzLuminance[MP_SP_CLZ_LAYERS];
    float fClzBrightness[MP_SP_CLZ_LAYERS];
    float fClzContrast[MP_SP_CLZ_LAYERS];

    // ---- Composite ----
    unsigned short* pComMask[MP_SP_COM_LAYERS];
    unsigned short* pComImage[MP_SP_COM_LAYERS];  // RGB48 picture at mask size
    int iComActive[MP_SP_COM_LAYERS];
    float fComIntensity[MP_SP_COM_LAYERS];
    float fComZoom[MP_SP_COM_LAYERS];
    float fComScrollH[MP_SP_COM_LAYERS];
    float fComScrollV[MP_SP_COM_LAYERS];
    float fComDistortH[MP_SP_COM_LAYERS];
    float fComDistortV[MP_SP_COM_LAYERS];
    int iComTiling[MP_SP_COM_LAYERS];
    float fComLuminance[MP_SP_COM_LAYERS];
    float fComContrast[MP_SP_COM_LAYERS];
    float fComSaturation[MP_SP_COM_LAYERS];
    float fComTemperature[MP_SP_COM_LAYERS];
    float fComReserved[5][MP_SP_COM_LAYERS];
    int iComAutoAspect[MP_SP_COM_LAYERS];
    float fComAspect[MP_SP_COM_LAYERS];
    int iComOriginalWidth[MP_SP_COM_LAYERS];
    int iComOriginalHeight[MP_SP_COM_LAYERS];
    int iComLayerFX[MP_SP_COM_LAYERS];

    // ---- Texture ----
    unsigned short* pTxtMask[MP_SP_TXT_LAYERS];
    int iTxtActive[MP_SP_TXT_LAYERS];
    float fTxtIntensity[MP_SP_TXT_LAYERS];
    int iTxtTextureIdx[MP_SP_TXT_LAYERS];  // slot 0..1279, -1 = none
    int iTxtTextureQuality[MP_SP_TXT_LAYERS];
    int iTxtReliefFrom3D[MP_SP_TXT_LAYERS];
    float fTxtScale[MP_SP_TXT_LAYERS];
    float fTxtScaleH[MP_SP_TXT_LAYERS];
    float fTxtScaleV[MP_SP_TXT_LAYERS];
    float fTxtPerspectiveH[MP_SP_TXT_LAYERS];
    float fTxtPerspectiveV[MP_SP_TXT_LAYERS];
    float fTxtOffsetH[MP_SP_TXT_LAYERS];
    float fTxtOffsetV[MP_SP_TXT_LAYERS];
    float fTxtLuminance[MP_SP_TXT_LAYERS];
    float fTxtContrast[MP_SP_TXT_LAYERS];
    float fTxtGammaR[MP_SP_TXT_LAYERS];
    float fTxtGammaG[MP_SP_TXT_LAYERS];
    float fTxtGammaB[MP_SP_TXT_LAYERS];
    float fTxtColorSource[MP_SP_TXT_LAYERS];
    float fTxtSpecularity[MP_SP_TXT_LAYERS];
    float fTxtImageStructure[MP_SP_TXT_LAYERS];
    float fTxtDistortH[MP_SP_TXT_LAYERS];
    float fTxtDistortV[MP_SP_TXT_LAYERS];
    int iTxtLayerFX[MP_SP_TXT_LAYERS];

    // ---- 3D light: one height mask, ten lights ----
    unsigned short* p3DMask;
    int i3DActive;
    float f3DAmbientIntensity;  // 0.5 = neutral
    float f3DAmbientColorR;     // 1, 1, 1 = neutral
    float f3DAmbientColorG;
    float f3DAmbientColorB;
    float f3DUVSmoothing;
    float f3DProtectWhite;
    float f3DProtectBlack;
    int iLightActive[MP_SP_LIGHTS];
    float fLightPosX[MP_SP_LIGHTS];
    float fLightPosY[MP_SP_LIGHTS];
    float fLightRadius[MP_SP_LIGHTS];
    float fLightSpecularity[MP_SP_LIGHTS];
    float fLightDepth[MP_SP_LIGHTS];
    int iLightDepthAdaptive[MP_SP_LIGHTS];
    float fLightIntensity[MP_SP_LIGHTS];
    float fLightColorR[MP_SP_LIGHTS];
    float fLightColorG[MP_SP_LIGHTS];
    float fLightColorB[MP_SP_LIGHTS];
    float fLightGlowIntensity[MP_SP_LIGHTS];
    int iLightShadowType[MP_SP_LIGHTS];  // 0 = no shadow, 1..4 softer edges

    SSePa_PainterData() { Reset(); }

    // The empty state: whole-image area, no size, no pointers, every flag and
    // value 0, every texture index -1.
    void Reset();

    // Whether a layer runs: mask set, on flag exactly 1, intensity above 0;
    // a composite layer also needs its picture, a texture layer a slot
    // 0..1279. The 3D layer needs its mask and on flag 1. Out-of-range
    // layers are off.
    bool IsStdOn(int layer) const;
    bool IsCflOn(int layer) const;
    bool IsClzOn(int layer) const;
    bool IsComOn(int layer) const;
    bool IsTxtOn(int layer) const;
    bool Is3DOn() const;
    // Number of layers of all types that run.
    int CountActiveLayers() const;
};

// The field order and packing are fixed: each field follows the previous
// one with only the padding its alignment needs.
namespace mp_painter_layout {
constexpr size_t Next(size_t offset, size_t size, size_t align)
{
    return (offset + size + align - 1) / align * align;
}
} // namespace mp_painter_layout
#define MP_SP_FOLLOWS(prev, next)                                                                         \
    static_assert(offsetof(SSePa_PainterData, next) ==                                                    \
                      mp_painter_layout::Next(offsetof(SSePa_PainterData, prev),                          \
                                              sizeof(SSePa_PainterData::prev),                             \
                                              alignof(decltype(SSePa_PainterData::next))),                 \
                  #next " must follow " #prev)
static_assert(offsetof(SSePa_PainterData, iAreaX) == 0, "iAreaX comes first");
MP_SP_FOLLOWS(iAreaX, iAreaY);
MP_SP_FOLLOWS(iAreaY, fAreaScale);
MP_SP_FOLLOWS(fAreaScale, uiWidth);
MP_SP_FOLLOWS(uiWidth, uiHeight);
MP_SP_FOLLOWS(uiHeight, pReference);
MP_SP_FOLLOWS(pReference, pSource);
MP_SP_FOLLOWS(pSource, pResult);
MP_SP_FOLLOWS(pResult, uiMaskWidth);
MP_SP_FOLLOWS(uiMaskWidth, uiMaskHeight);
MP_SP_FOLLOWS(uiMaskHeight, pStdMask);
MP_SP_FOLLOWS(pStdMask, iStdActive);
MP_SP_FOLLOWS(iStdActive, fStdIntensity);
MP_SP_FOLLOWS(fStdIntensity, iStdSmartMode);
MP_SP_FOLLOWS(iStdSmartMode, pCflMask);
MP_SP_FOLLOWS(pCflMask, iCflActive);
MP_SP_FOLLOWS(iCflActive, fCflIntensity);
MP_SP_FOLLOWS(fCflIntensity, pClzMask);
MP_SP_FOLLOWS(pClzMask, iClzActive);
MP_SP_FOLLOWS(iClzActive, fClzIntensity);
MP_SP_FOLLOWS(fClzIntensity, iClzLayerFX);
MP_SP_FOLLOWS(iClzLayerFX, fClzColorR);
MP_SP_FOLLOWS(fClzColorR, fClzColorG);
MP_SP_FOLLOWS(fClzColorG, fClzColorB);
MP_SP_FOLLOWS(fClzColorB, fClzLuminance);
MP_SP_FOLLOWS(fClzLuminance, fClzBrightness);
MP_SP_FOLLOWS(fClzBrightness, fClzContrast);
MP_SP_FOLLOWS(fClzContrast, pComMask);
MP_SP_FOLLOWS(pComMask, pComImage);
MP_SP_FOLLOWS(pComImage, iComActive);
MP_SP_FOLLOWS(iComActive, fComIntensity);
MP_SP_FOLLOWS(fComIntensity, fComZoom);
MP_SP_FOLLOWS(fComZoom, fComScrollH);
MP_SP_FOLLOWS(fComScrollH, fComScrollV);
MP_SP_FOLLOWS(fComScrollV, fComDistortH);
MP_SP_FOLLOWS(fComDistortH, fComDistortV);
MP_SP_FOLLOWS(fComDistortV, iComTiling);
MP_SP_FOLLOWS(iComTiling, fComLuminance);
MP_SP_FOLLOWS(fComLuminance, fComContrast);
MP_SP_FOLLOWS(fComContrast, fComSaturation);
MP_SP_FOLLOWS(fComSaturation, fComTemperature);
MP_SP_FOLLOWS(fComTemperature, fComReserved);
MP_SP_FOLLOWS(fComReserved, iComAutoAspect);
MP_SP_FOLLOWS(iComAutoAspect, fComAspect);
MP_SP_FOLLOWS(fComAspect, iComOriginalWidth);
MP_SP_FOLLOWS(iComOriginalWidth, iComOriginalHeight);
MP_SP_FOLLOWS(iComOriginalHeight, iComLayerFX);
MP_SP_FOLLOWS(iComLayerFX, pTxtMask);
MP_SP_FOLLOWS(pTxtMask, iTxtActive);
MP_SP_FOLLOWS(iTxtActive, fTxtIntensity);
MP_SP_FOLLOWS(fTxtIntensity, iTxtTextureIdx);
MP_SP_FOLLOWS(iTxtTextureIdx, iTxtTextureQuality);
MP_SP_FOLLOWS(iTxtTextureQuality, iTxtReliefFrom3D);
MP_SP_FOLLOWS(iTxtReliefFrom3D, fTxtScale);
MP_SP_FOLLOWS(fTxtScale, fTxtScaleH);
MP_SP_FOLLOWS(fTxtScaleH, fTxtScaleV);
MP_SP_FOLLOWS(fTxtScaleV, fTxtPerspectiveH);
MP_SP_FOLLOWS(fTxtPerspectiveH, fTxtPerspectiveV);
MP_SP_FOLLOWS(fTxtPerspectiveV, fTxtOffsetH);
MP_SP_FOLLOWS(fTxtOffsetH, fTxtOffsetV);
MP_SP_FOLLOWS(fTxtOffsetV, fTxtLuminance);
MP_SP_FOLLOWS(fTxtLuminance, fTxtContrast);
MP_SP_FOLLOWS(fTxtContrast, fTxtGammaR);
MP_SP_FOLLOWS(fTxtGammaR, fTxtGammaG);
MP_SP_FOLLOWS(fTxtGammaG, fTxtGammaB);
MP_SP_FOLLOWS(fTxtGammaB, fTxtColorSource);
MP_SP_FOLLOWS(fTxtColorSource, fTxtSpecularity);
MP_SP_FOLLOWS(fTxtSpecularity, fTxtImageStructure);
MP_SP_FOLLOWS(fTxtImageStructure, fTxtDistortH);
MP_SP_FOLLOWS(fTxtDistortH, fTxtDistortV);
MP_SP_FOLLOWS(fTxtDistortV, iTxtLayerFX);
MP_SP_FOLLOWS(iTxtLayerFX, p3DMask);
MP_SP_FOLLOWS(p3DMask, i3DActive);
MP_SP_FOLLOWS(i3DActive, f3DAmbientIntensity);
MP_SP_FOLLOWS(f3DAmbientIntensity, f3DAmbientColorR);
MP_SP_FOLLOWS(f3DAmbientColorR, f3DAmbientColorG);
MP_SP_FOLLOWS(f3DAmbientColorG, f3DAmbientColorB);
MP_SP_FOLLOWS(f3DAmbientColorB, f3DUVSmoothing);
MP_SP_FOLLOWS(f3DUVSmoothing, f3DProtectWhite);
MP_SP_FOLLOWS(f3DProtectWhite, f3DProtectBlack);
MP_SP_FOLLOWS(f3DProtectBlack, iLightActive);
MP_SP_FOLLOWS(iLightActive, fLightPosX);
MP_SP_FOLLOWS(fLightPosX, fLightPosY);
MP_SP_FOLLOWS(fLightPosY, fLightRadius);
MP_SP_FOLLOWS(fLightRadius, fLightSpecularity);
MP_SP_FOLLOWS(fLightSpecularity, fLightDepth);
MP_SP_FOLLOWS(fLightDepth, iLightDepthAdaptive);
MP_SP_FOLLOWS(iLightDepthAdaptive, fLightIntensity);
MP_SP_FOLLOWS(fLightIntensity, fLightColorR);
MP_SP_FOLLOWS(fLightColorR, fLightColorG);
MP_SP_FOLLOWS(fLightColorG, fLightColorB);
MP_SP_FOLLOWS(fLightColorB, fLightGlowIntensity);
MP_SP_FOLLOWS(fLightGlowIntensity, iLightShadowType);
#undef MP_SP_FOLLOWS
