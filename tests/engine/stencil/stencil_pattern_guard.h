#pragma once
// Keeps the stencil search pattern (circles, ratios, spoke density) of a test
// and puts it back at the end; makes the colour-direction table first.

#include "engine/display/mp_colordirection.h"
#include "engine/stencil/mp_stencil.h"

struct SStencilPatternGuard
{
    int n = MP_stencil_circles;
    float o = MP_stencil_outer_ratio, i = MP_stencil_inner_ratio, d = MP_stencil_spoke_density;
    SStencilPatternGuard() { MP_InitColorDirectionTable(); }
    ~SStencilPatternGuard()
    {
        MP_stencil_circles = n;
        MP_stencil_outer_ratio = o;
        MP_stencil_inner_ratio = i;
        MP_stencil_spoke_density = d;
    }
};
