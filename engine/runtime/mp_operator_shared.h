#pragma once
// Functions shared by the operators: the superquadric kernel footprint, the
// loopstep of a neighbourhood scan and the fixed OpenCL pack factor of the
// high-definition denoise and sharpen kernels.

#include "engine/operators/mp_params.h"

// Fills params->lx (half-width per row offset, index 500 + y) and
// params->lx_max for a kernel of the given radius and params->kernel_exponent.
// Radius above MP_MAX_KERNEL_HEIGHT: lx stays zero and lx_max is 501.
void MP_calcKernelWidths(int radius, MP_Params* params);

// Step with which a kernel of the given size is scanned:
// loopstep + kernelSize / (int)cpu_loopstep_mulitplier. A multiplier below 1
// counts as 1.
static inline int MP_calcLoopstep(int loopstep, int kernelSize, const MP_Params* params)
{
    int div = static_cast<int>(params->cpu_loopstep_mulitplier);
    if (div < 1)
        div = 1;
    return loopstep + kernelSize / div;
}

// Fixed pack factor for the HD, UHD and U2HD kernel families (read from
// p[1][0]); 0 for any other kernel name. A name matches a family member when
// it is a non-empty prefix of it.
int MP_GetFixedKernelPackFactor(const char* kernelName, const MP_Params* params);
