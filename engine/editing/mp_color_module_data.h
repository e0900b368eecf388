#pragma once
// The record the colour module hands to the engine: image size, source and
// destination, and its ten colour layers (all values 0..1; hues as
// fractions of the colour circle; contrasts neutral at 0.5).

struct SCMEffectsParams
{
    int width = 0;
    int height = 0;
    unsigned short* source = nullptr;
    unsigned short* destination = nullptr;  // may equal source
    int active[10] = {};
    float srcHueMin[10] = {};
    float srcHueMax[10] = {};
    float srcSatMin[10] = {};
    float srcSatMax[10] = {};
    float srcVal[10] = {};
    float srcSoftness[10] = {};
    int inverted[10] = {};
    float dstHue[10] = {};
    float dstSat[10] = {};
    float dstVal[10] = {};
    float dstSatContrast[10] = {};
    float dstValContrast[10] = {};
};
