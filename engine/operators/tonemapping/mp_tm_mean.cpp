// Mean-based and Fattal local tone mapping: meandiff, meanlog, meanlin,
// meanexp and fattal.
#include "engine/operators/tonemapping/mp_tm_members.h"

using namespace TMLocal;

int MP_calcPixelTMmeandiff(int width, int height, unsigned short* src, unsigned short* dst, int, int,
                           MP_Params* params)
{
    return MP_TMRunMember<TMMeanDiff>(width, height, src, dst, params);
}

int MP_calcPixelTMmeanlog(int width, int height, unsigned short* src, unsigned short* dst, int, int,
                          MP_Params* params)
{
    return MP_TMRunMember<TMMeanLog>(width, height, src, dst, params);
}

int MP_calcPixelTMmeanlin(int width, int height, unsigned short* src, unsigned short* dst, int, int,
                          MP_Params* params)
{
    return MP_TMRunMember<TMMeanLin>(width, height, src, dst, params);
}

int MP_calcPixelTMmeanexp(int width, int height, unsigned short* src, unsigned short* dst, int, int,
                          MP_Params* params)
{
    return MP_TMRunMember<TMMeanExp>(width, height, src, dst, params);
}

int MP_calcPixelTMfattal(int width, int height, unsigned short* src, unsigned short* dst, int, int,
                         MP_Params* params)
{
    return MP_TMRunMember<TMFattal>(width, height, src, dst, params);
}
