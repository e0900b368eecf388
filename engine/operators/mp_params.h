#pragma once
// The operator parameter record. The same bytes are copied to the OpenCL
// device (structure Params of the kernel source), so field order, widths and
// offsets are fixed: every offset is checked below.

#include "engine/runtime/mp_maths.h"
#include "engine/runtime/mp_settings.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#define MP_MAX_PARAMETER 11
#define MP_MAX_PARAMETERSETS 256
#define MP_MAX_KERNEL_HEIGHT 500
#define MP_MAX_GEOMETRY_SETS 32
#define MP_SPLINE_SEGMENTS 7
#define MP_GEOMETRY_SET_VALUES 8   // direction, x radius, y radius, hardness, exponent, strength, centre x, centre y

struct MP_Params
{
    int32_t loopstep;
    float lumr;
    float lumg;
    float lumb;
    float lummin;
    float lummax;
    float previewscalingfactor;
    float kernel_exponent;
    float anim_count;
    float videoposinseconds;
    float videodurationinseconds;
    float gpu_loopstep_mulitplier;
    float cpu_loopstep_mulitplier;
    float unit_kernel_multiplier;
    float tmedgeprotectexp;
    float tmedgeprotectmul;
    int32_t panoramamode;
    int32_t geometry_needed;
    int32_t geometry_addidx[MP_MAX_GEOMETRY_SETS];
    int32_t geometry_addam;
    int32_t geometry_subidx[MP_MAX_GEOMETRY_SETS];
    int32_t geometry_subam;
    int32_t width;
    int32_t height;
    int32_t y_offset;
    float a[MP_SPLINE_SEGMENTS];
    float b[MP_SPLINE_SEGMENTS];
    float c[MP_SPLINE_SEGMENTS];
    float d[MP_SPLINE_SEGMENTS];
    float xp[MP_SPLINE_SEGMENTS];
    float p[MP_MAX_PARAMETER][MP_MAX_PARAMETERSETS];
    int16_t lx[2 * MP_MAX_KERNEL_HEIGHT + 1];
    int16_t lx_max;
    int32_t depthmapwidth;
    int32_t depthmapheight;
    // host only: the series' depth map, three unsigned 16-bit values per pixel
    unsigned short* depthmap;
};

// Size of the record on the device: it ends with an 8-byte array at 13764.
constexpr size_t MP_PARAMS_DEVICE_SIZE = 13772;

static_assert(sizeof(float) == 4 && sizeof(int32_t) == 4 && sizeof(int16_t) == 2);
static_assert(offsetof(MP_Params, loopstep) == 0);
static_assert(offsetof(MP_Params, lumr) == 4);
static_assert(offsetof(MP_Params, lumg) == 8);
static_assert(offsetof(MP_Params, lumb) == 12);
static_assert(offsetof(MP_Params, lummin) == 16);
static_assert(offsetof(MP_Params, lummax) == 20);
static_assert(offsetof(MP_Params, previewscalingfactor) == 24);
static_assert(offsetof(MP_Params, kernel_exponent) == 28);
static_assert(offsetof(MP_Params, anim_count) == 32);
static_assert(offsetof(MP_Params, videoposinseconds) == 36);
static_assert(offsetof(MP_Params, videodurationinseconds) == 40);
static_assert(offsetof(MP_Params, gpu_loopstep_mulitplier) == 44);
static_assert(offsetof(MP_Params, cpu_loopstep_mulitplier) == 48);
static_assert(offsetof(MP_Params, unit_kernel_multiplier) == 52);
static_assert(offsetof(MP_Params, tmedgeprotectexp) == 56);
static_assert(offsetof(MP_Params, tmedgeprotectmul) == 60);
static_assert(offsetof(MP_Params, panoramamode) == 64);
static_assert(offsetof(MP_Params, geometry_needed) == 68);
static_assert(offsetof(MP_Params, geometry_addidx) == 72);
static_assert(offsetof(MP_Params, geometry_addam) == 200);
static_assert(offsetof(MP_Params, geometry_subidx) == 204);
static_assert(offsetof(MP_Params, geometry_subam) == 332);
static_assert(offsetof(MP_Params, width) == 336);
static_assert(offsetof(MP_Params, height) == 340);
static_assert(offsetof(MP_Params, y_offset) == 344);
static_assert(offsetof(MP_Params, a) == 348);
static_assert(offsetof(MP_Params, b) == 376);
static_assert(offsetof(MP_Params, c) == 404);
static_assert(offsetof(MP_Params, d) == 432);
static_assert(offsetof(MP_Params, xp) == 460);
static_assert(offsetof(MP_Params, p) == 488);
static_assert(offsetof(MP_Params, lx) == 11752);
static_assert(offsetof(MP_Params, lx_max) == 13754);
static_assert(offsetof(MP_Params, depthmapwidth) == 13756);
static_assert(offsetof(MP_Params, depthmapheight) == 13760);
static_assert(offsetof(MP_Params, depthmap) == 13768);
static_assert(sizeof(MP_Params) == 13776);
static_assert(MP_PARAMS_DEVICE_SIZE <= sizeof(MP_Params));

// Zeroes the whole record (rows of an earlier operator must not leak into the
// next one) and fills the preamble every producer starts with.
inline void MP_InitParams(MP_Params* p, int fullWidth, int fullHeight, int width, int height)
{
    if (!p)
        return;
    std::memset(p, 0, sizeof(MP_Params));
    p->previewscalingfactor = MP_CalcScaleRatio(fullWidth, fullHeight, width, height);
    MP_GetLuminanceWeights(&p->lumr, &p->lumg, &p->lumb);
    p->kernel_exponent = MP_GetKernelExponent();
    p->loopstep = MP_GetLoopstep();
}

// Slots the kernels must evaluate for a shape row of MP_MAX_GEOMETRY_SETS
// slots: 1 + the highest slot whose direction is not 0 (NaN counts as set),
// 0 when all directions are 0 or there is no shape row.
inline int MP_CalcGeometryNeeded(const float* shapeRow)
{
    if (!shapeRow)
        return 0;
    for (int k = MP_MAX_GEOMETRY_SETS - 1; k >= 0; --k)
        if (!(shapeRow[k * MP_GEOMETRY_SET_VALUES] == 0.0f))
            return k + 1;
    return 0;
}

// Single black RGB48 pixel that stands in for a missing depth map.
inline unsigned short* MP_GetBlackDepthPixel()
{
    static unsigned short pixel[3] = {0, 0, 0};
    return pixel;
}

// Points the record at the series' depth map, or at the black 1 x 1 map when
// there is none (null map or a side of 0 or less).
inline void MP_SetParamsDepthMap(MP_Params* p, unsigned short* map, int width, int height)
{
    if (!p)
        return;
    if (!map || width <= 0 || height <= 0) {
        unsigned short* black = MP_GetBlackDepthPixel();
        black[0] = black[1] = black[2] = 0;
        p->depthmap = black;
        p->depthmapwidth = 1;
        p->depthmapheight = 1;
        return;
    }
    p->depthmap = map;
    p->depthmapwidth = width;
    p->depthmapheight = height;
}
