#pragma once
// The record the colour module hands to the engine: image size, source and
// destination, and its ten colour layers (all values 0..1; hues as
// fractions of the colour circle, a minimum above the maximum wrapping
// through red; contrasts neutral at 0.5). Index i is the layer at list
// position i; unused entries are 0.

struct SCMEffectsParams
{
    int iWidth = 0;
    int iHeight = 0;
    unsigned short* pSrc = nullptr;  // RGB48
    unsigned short* pDst = nullptr;  // RGB48, may equal pSrc
    int aiActive[10] = {};
    float afSrcHueMin[10] = {};
    float afSrcHueMax[10] = {};
    float afSrcSatMin[10] = {};
    float afSrcSatMax[10] = {};
    float afSrcVal[10] = {};
    float afSrcSoftness[10] = {};
    int aiInverted[10] = {};
    float afDstHue[10] = {};
    float afDstSat[10] = {};
    float afDstVal[10] = {};
    float afDstSatContrast[10] = {};
    float afDstValContrast[10] = {};
};

using MP_CM_Params = SCMEffectsParams;
