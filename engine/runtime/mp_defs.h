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

// Largest image the engine takes, in pixels: three 16-bit samples of every
// pixel still index in an int.
#define MP_MAX_PIXELS 536870911LL

// width * height in 64 bits; 0 for a side below 1 or a product above
// MP_MAX_PIXELS.
inline long long MP_PixelCount(long long width, long long height)
{
    if (width <= 0 || height <= 0 || width > MP_MAX_PIXELS || height > MP_MAX_PIXELS)
        return 0;
    const long long n = width * height;
    return n > MP_MAX_PIXELS ? 0 : n;
}

// 16-bit value to 0..1 float
#define MP_INV65535 1.5259022e-05f
