/*
 * Derives two kernel parameters: a table of row widths for a superellipse-shaped footprint, and a
 * fixed pack factor chosen by kernel name. The functions share no state; the first writes its
 * result into the MP_Params it is given, the second only reads from it.
 */
#include "engine/runtime/mp_operator_shared.h"

#include <cmath>
#include <cstring>

void MP_calcKernelWidths(int radius, MP_Params* params)
{
    if (!params)
        return;
    std::memset(params->lx, 0, sizeof(params->lx));
    if (radius > MP_MAX_KERNEL_HEIGHT) {
        params->lx_max = MP_MAX_KERNEL_HEIGHT + 1;
        return;
    }
    // At least 1, so that radius 0 does not divide by zero.
    const float c = static_cast<float>(radius > 1 ? radius : 1);
    const float d = params->kernel_exponent;
    int widest = 0;
    for (int g = 0; g <= radius; ++g) {
        // With radius 4 and exponent 2 the rows 0 to 4 give h = 1, 0.75, 0.5, 0.25 and 0, so w is
        // 4, 3, 2, 1, 0 and, once made odd, 5, 3, 3, 1, 1; lx_max becomes 5.
        const float h = std::pow(1.0f - std::pow(static_cast<float>(g) / c, 2.0f / d), d / 2.0f);
        int w = static_cast<int>(h * static_cast<float>(radius));
        if ((w & 1) == 0)
            ++w;
        // Rows above and below the centre are symmetric, so one computation fills both; g = 0
        // writes the centre entry twice.
        params->lx[MP_MAX_KERNEL_HEIGHT + g] = static_cast<int16_t>(w);
        params->lx[MP_MAX_KERNEL_HEIGHT - g] = static_cast<int16_t>(w);
        if (w > widest)
            widest = w;
    }
    params->lx_max = static_cast<int16_t>(widest);
}

namespace {

bool MatchesAny(const char* name, size_t len, const char* const* members, int count)
{
    // Compares only the length of the given name, so a shortened name matches, while one longer
    // than the member fails at the member's terminator.
    for (int i = 0; i < count; ++i)
        if (std::strncmp(members[i], name, len) == 0)
            return true;
    return false;
}

}  // namespace

int MP_GetFixedKernelPackFactor(const char* kernelName, const MP_Params* params)
{
    if (!kernelName || !params)
        return 0;
    const size_t len = std::strlen(kernelName);
    if (len == 0)
        return 0;

    static const char* const hd[] = {"MP_calcPixelDeNoiseHD", "MP_calcPixelDeNoiseLumHD",
                                     "MP_calcPixelDeNoiseLumIterHD", "MP_calcPixelHDSharpen",
                                     "MP_calcPixelHDLumSharpen"};
    static const char* const uhd[] = {"MP_calcPixelDeNoiseLumUHD", "MP_calcPixelDeNoiseUHD",
                                      "MP_calcPixelUHDLumSharpen"};
    static const char* const u2hd[] = {"MP_calcPixelDeNoiseLumU2HD", "MP_calcPixelDeNoiseU2HD",
                                       "MP_calcPixelU2HDLumSharpen"};

    const float v = params->p[1][0];
    int factor = 0;
    if (MatchesAny(kernelName, len, hd, 5)) {
        // The 0.1 keeps a product just under a whole number from truncating one step too low. A
        // value of 0.5 gives 4.6, so a = 4 and the factor is 16.
        const int a = static_cast<int>(v * 9.0f + 0.1f);
        if (a <= 1)
            factor = 64;
        else if (a <= 3)
            factor = 32;
        else if (a <= 5)
            factor = 16;
        else if (a <= 7)
            factor = 8;
        else
            factor = 4;
    }
    // The tests are not exclusive and the last match wins: the prefix MP_calcPixelDeNoise fits all
    // three families and ends with the U2HD factor.
    if (MatchesAny(kernelName, len, uhd, 3))
        factor = 4;
    // A value of 0.25 gives 13 and factor 16; 0.5 gives 25 and factor 8.
    if (MatchesAny(kernelName, len, u2hd, 3))
        factor = static_cast<int>(v * 49.0f + 1.0f + 0.001f) < 15 ? 16 : 8;
    return factor;
}
