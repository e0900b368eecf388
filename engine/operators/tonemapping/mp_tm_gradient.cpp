// Intensity, gradient-luminance, sigmoid and mean-gradient local tone
// mapping: intense, gradlum, constgradlum, sigmoid and lummeangrad.
#include "engine/operators/tonemapping/mp_tm_members.h"

using namespace TMLocal;

int MP_calcPixelTMintense(int width, int height, unsigned short* src, unsigned short* dst, int, int,
                          MP_Params* params)
{
    return MP_TMRunMember<TMIntense>(width, height, src, dst, params);
}

int MP_calcPixelTMgradlum(int width, int height, unsigned short* src, unsigned short* dst, int, int,
                          MP_Params* params)
{
    return MP_TMRunMember<TMGradLum>(width, height, src, dst, params);
}

int MP_calcPixelTMconstgradlum(int width, int height, unsigned short* src, unsigned short* dst, int, int,
                               MP_Params* params)
{
    return MP_TMRunMember<TMConstGradLum>(width, height, src, dst, params);
}

int MP_calcPixelTMsigmoid(int width, int height, unsigned short* src, unsigned short* dst, int, int,
                          MP_Params* params)
{
    return MP_TMRunMember<TMSigmoid>(width, height, src, dst, params);
}

int MP_calcPixelTMlummeangrad(int width, int height, unsigned short* src, unsigned short* dst, int, int,
                              MP_Params* params)
{
    return MP_TMRunMember<TMLumMeanGrad>(width, height, src, dst, params);
}
