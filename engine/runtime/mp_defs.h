#pragma once
// Return codes and constants shared by the whole engine.

#define MP_SUCCESS 0
#define MP_OUTOFMEMORY (-1)
#define MP_ZEROPOINTER (-2)
#define MP_NORESOLUTION (-7)
#define MP_NOPATH (-8)
#define MP_BADSIZE (-99)

#define MP_CALCMODE_NONE 0
#define MP_CALCMODE_CPU 1
#define MP_CALCMODE_OPENCL_CPU 2
#define MP_CALCMODE_OPENCL_GPU 3

#define MP_MAX_THREADS 64
#define MP_MAX_GROUPS 2000
#define MP_IMAGE_SLOTS 1280
#define MP_RANDOM_SEEDS 1024

// 16-bit value to 0..1 float
#define MP_INV65535 1.5259022e-05f
