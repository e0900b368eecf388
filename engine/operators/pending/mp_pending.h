#pragma once
// Placeholder drivers: the destination stays untouched, the name is logged
// once, and the caller gets MP_NOTBUILT.

#include "engine/operators/mp_kernels.h"

#define MP_PENDING_DRIVER(fn)                                                         \
    int fn(int, int, unsigned short*, unsigned short*, int, int, MP_Params*)          \
    {                                                                                 \
        return MP_DriverNotBuilt(#fn);                                                \
    }

#define MP_PENDING_PASS_DRIVER(fn)                                                    \
    int fn(int, int, int, unsigned short*, unsigned short*, int, int, MP_Params*)     \
    {                                                                                 \
        return MP_DriverNotBuilt(#fn);                                                \
    }
