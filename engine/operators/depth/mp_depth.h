#pragma once
// Depth operators: the job record, the depth-map check and the nearest-sample
// lookup that every operator of the family shares, and the driver frame.

#include "engine/operators/color/mp_operator_job.h"
#include "engine/operators/frame/mp_frame.h"

#include <cstddef>
#include <cstdint>

// The depth job: the common record (size, images, layer method and opacity,
// shape row) and the working values of one run.
struct SDepthJob : SOperatorJob
{
    const unsigned short* depth;  // RGB48 map (u, z, v)
    int dw, dh;                   // its size
    float rx, ry;                 // image pixel -> map column / row factors
    bool ratioFirst;              // column x * rx (else (float)x / width * dw)
    float k[16];                  // working values of the operator
    float* plane;                 // float plane (slopes)
    const unsigned short* effectImage;  // finished effect picture (rotation blend)
    // Footprint half-widths lx of the record, at most the radius the weight
    // tables were filled for (a wider caller footprint would read stale entries).
    int16_t lxr[2 * MP_MAX_KERNEL_HEIGHT + 1];
};

// job.lxr from the record's lx, limited to 0..r.
inline void MP_DepthLimitFootprint(SDepthJob& job, const MP_Params* params, int r)
{
    for (int i = 0; i < 2 * MP_MAX_KERNEL_HEIGHT + 1; ++i) {
        const int v = params->lx[i];
        job.lxr[i] = static_cast<int16_t>(v < 0 ? 0 : (v > r ? r : v));
    }
}

inline const SDepthJob& MP_DepthJobOf(const TaskFuncParams& t)
{
    return *static_cast<const SDepthJob*>(static_cast<const SOperatorJob*>(t.job));
}

// MP_SUCCESS when params carry a usable depth map, else MP_OUTOFMEMORY (-1):
// a null map, a side of 0 or less, or more map pixels than an int holds.
int MP_DepthMapCheck(const MP_Params* params);

// Fills the map fields of job from params. ratioFirst selects the sampling
// form: x * ((1 / width) * dw) (true) or (float)x / width * dw (false), both
// in single precision and truncated.
void MP_DepthBindMap(SDepthJob& job, const MP_Params* params, int width, int height, bool ratioFirst);

// The nearest depth pixel of image pixel (x, y); the column and row are
// truncated toward zero and kept on the map (float rounding at the far edge).
inline const unsigned short* MP_DepthSample(const SDepthJob& job, int x, int y)
{
    int c, r;
    if (job.ratioFirst) {
        c = static_cast<int>(static_cast<float>(x) * job.rx);
        r = static_cast<int>(static_cast<float>(y) * job.ry);
    } else {
        c = static_cast<int>(static_cast<float>(x) / static_cast<float>(job.width) * static_cast<float>(job.dw));
        r = static_cast<int>(static_cast<float>(y) / static_cast<float>(job.height) * static_cast<float>(job.dh));
    }
    c = c < 0 ? 0 : (c >= job.dw ? job.dw - 1 : c);
    r = r < 0 ? 0 : (r >= job.dh ? job.dh - 1 : r);
    return job.depth + (static_cast<std::size_t>(r) * static_cast<std::size_t>(job.dw) + static_cast<std::size_t>(c)) * 3;
}

// Map pixel (c, r) clamped onto the map.
inline const unsigned short* MP_DepthPixel(const SDepthJob& job, int c, int r)
{
    c = c < 0 ? 0 : (c >= job.dw ? job.dw - 1 : c);
    r = r < 0 ? 0 : (r >= job.dh ? job.dh - 1 : r);
    return job.depth + (static_cast<std::size_t>(r) * static_cast<std::size_t>(job.dw) + static_cast<std::size_t>(c)) * 3;
}

// Size, images, layer method and opacity of comboRow (opacity limited to
// 0..1), shape row into job; shapes of geometryRow prepared (none for < 0).
void MP_DepthBeginJob(SDepthJob& job, int width, int height, const unsigned short* source, unsigned short* dest,
                      MP_Params* params, int comboRow, int geometryRow);

// The frame of the depth operators that build their picture in the scratch
// buffer: entry check, depth map check, scratch (-1 without it, destination
// untouched), job, passes of band with progress after every pass (or none),
// copy into the destination unless aborted.
int MP_DepthScratchDriver(int width, int height, unsigned short* source, unsigned short* dest, MP_Params* params,
                          SDepthJob& job, int comboRow, int geometryRow, bool ratioFirst, TaskFunc band,
                          bool progress = true);

// The frame of the depth operators that write the destination directly
// (each pixel reads only its own source pixel).
int MP_DepthDirectDriver(int width, int height, unsigned short* source, unsigned short* dest, MP_Params* params,
                         SDepthJob& job, int comboRow, int geometryRow, bool ratioFirst, TaskFunc band);

// Kernel slot of the depth-of-field "Typ" value: 550 + trunc(v * 31 + 0.05),
// v limited to 0..1.
int MP_DofKernelSlot(float typ);
