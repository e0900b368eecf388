/*
 * Clears the painter's record and decides which of its layers run. The record's constructor calls
 * Reset, and CountActiveLayers adds up the same on-tests that callers can ask for one layer at a
 * time.
 */
#include "engine/editing/mp_painter_data.h"

#include <cstring>
#include <type_traits>

static_assert(std::is_trivially_copyable_v<SSePa_PainterData>, "the record is copied as plain bytes");

void SSePa_PainterData::Reset()
{
    // Must come first, since it would wipe the -1 values set below. Texture indices need -1
    // because 0 names a real slot.
    std::memset(static_cast<void*>(this), 0, sizeof(*this));
    iAreaX = -1;
    iAreaY = -1;
    for (int& index : iTxtTextureIdx)
        index = -1;
}

bool SSePa_PainterData::IsStdOn(int layer) const
{
    // The index is tested before any array is read, so an out-of-range layer is answered without
    // touching memory. An intensity that is not a number fails the comparison and counts as off.
    return layer >= 0 && layer < MP_SP_STD_LAYERS && pStdMask[layer] && iStdActive[layer] == 1 &&
           fStdIntensity[layer] > 0.0f;
}

bool SSePa_PainterData::IsCflOn(int layer) const
{
    return layer >= 0 && layer < MP_SP_CFL_LAYERS && pCflMask[layer] && iCflActive[layer] == 1 &&
           fCflIntensity[layer] > 0.0f;
}

bool SSePa_PainterData::IsClzOn(int layer) const
{
    return layer >= 0 && layer < MP_SP_CLZ_LAYERS && pClzMask[layer] && iClzActive[layer] == 1 &&
           fClzIntensity[layer] > 0.0f;
}

bool SSePa_PainterData::IsComOn(int layer) const
{
    return layer >= 0 && layer < MP_SP_COM_LAYERS && pComMask[layer] && pComImage[layer] &&
           iComActive[layer] == 1 && fComIntensity[layer] > 0.0f;
}

bool SSePa_PainterData::IsTxtOn(int layer) const
{
    return layer >= 0 && layer < MP_SP_TXT_LAYERS && pTxtMask[layer] && iTxtActive[layer] == 1 &&
           fTxtIntensity[layer] > 0.0f && iTxtTextureIdx[layer] >= 0 &&
           iTxtTextureIdx[layer] < MP_SP_TEXTURE_SLOTS;
}

bool SSePa_PainterData::Is3DOn() const
{
    return p3DMask && i3DActive == 1;
}

int SSePa_PainterData::CountActiveLayers() const
{
    // The 3D layer counts once, however many of its lights are on.
    int count = Is3DOn() ? 1 : 0;
    for (int i = 0; i < MP_SP_STD_LAYERS; ++i)
        count += IsStdOn(i);
    for (int i = 0; i < MP_SP_CFL_LAYERS; ++i)
        count += IsCflOn(i);
    for (int i = 0; i < MP_SP_CLZ_LAYERS; ++i)
        count += IsClzOn(i);
    for (int i = 0; i < MP_SP_COM_LAYERS; ++i)
        count += IsComOn(i);
    for (int i = 0; i < MP_SP_TXT_LAYERS; ++i)
        count += IsTxtOn(i);
    return count;
}
