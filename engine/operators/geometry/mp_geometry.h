#pragma once
// Geometry operators: every output pixel is mapped back to a source position
// by a closed formula and sampled bilinearly there, black outside the image.
// The job record, the sine-table lookup shared with the kaleidoscope and the
// common driver of the turning and planar operators.

#include "engine/operators/color/mp_operator_job.h"
#include "engine/imaging/mp_samplers.h"
#include "engine/operators/frame/mp_frame.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

// The geometry job: the common record (size, images, layer method and
// opacity, shape row) and the working values of one run.
struct SGeometryJob : SOperatorJob
{
    float angle;    // turn a (radians)
    float twist;    // radians per pixel of distance
    float shrink;   // distance factor (1 / zoom) * 0.9995, or the inverse zoom
    float cx, cy;   // centre in pixels
    float radius;   // twirl disc radius
    float k[8];     // further working values of the operator
    const unsigned short* texture;  // RGB48 pattern of texw x texh pixels
    int texw, texh;
};

inline const SGeometryJob& MP_GeometryJobOf(const TaskFuncParams& t)
{
    return *static_cast<const SGeometryJob*>(static_cast<const SOperatorJob*>(t.job));
}

// Index of angle theta (radians) into the 65536-entry sine table: the low
// 16 bits of (int)(theta * 10430.378), so negative angles and angles beyond
// one turn wrap. Angles too large for an int keep the same wrap (the product
// is then a whole number); -1 for a NaN or infinite angle.
inline int MP_GeoSineIndex(float theta)
{
    const float v = theta * 10430.378f;
    if (v >= -2147483648.0f && v < 2147483648.0f)
        return static_cast<unsigned short>(static_cast<int>(v));
    if (std::isfinite(v))
        return static_cast<unsigned short>(static_cast<int>(std::fmod(v, 65536.0f)));
    return -1;
}

// Cosine entry of a sine index: a quarter turn further on.
inline int MP_GeoCosineIndex(int k)
{
    return (k + 16384) & 0xffff;
}

// Whether (xs, ys) lies inside a width x height image (NaN lies outside).
inline bool MP_GeoInside(float xs, float ys, float width, float height)
{
    return xs >= 0.0f && xs < width && ys >= 0.0f && ys < height;
}

// Preview scale of a twist: a scale of 0, below 0 or NaN counts as full size.
inline float MP_GeoPreviewScale(const MP_Params* params)
{
    const float s = params->previewscalingfactor;
    return s > 0.0f ? s : 1.0f;
}

// Position row value limited to 0..1 (NaN 0).
inline float MP_GeoPosition(const MP_Params* params, int row, int index)
{
    return MP_SliderValue(params, row, index);
}

// Sine table the driver fills before its passes.
enum EGeometryTable
{
    eGT_NONE = 0,
    eGT_SIN_TABLE,  // MP_FillSinTableBand in min(16, threads) ranges
    eGT_SINE_LUT,   // MP_FillSineLUTBand in threads ranges
    eGT_OWN,        // the run's own table task in threads ranges
};

struct SGeometryRun
{
    int comboRow;
    int geometryRow;
    EGeometryTable table;
    bool bandCopy;                // MP_MT_CopyRGB48 at the end instead of a plain copy
    TaskFunc tableTask = nullptr; // eGT_OWN: reads the geometry job
    int progressEvery = 8;        // progress after the passes i with i % progressEvery == 0
};

// The frame of a geometry operator: entry check, scratch image of the whole
// picture (MP_OUTOFMEMORY without it, the destination untouched), shapes of
// the geometry row prepared, layer method and opacity of the combo row into
// job, the sine table, the fast band (effect written as it stands) or the
// full band (layer method, opacity, shapes) in the frame's passes with
// progress after every eighth (run.progressEvery), then the copy into the destination. An abort
// leaves the destination untouched and returns MP_CALCABORTED. job holds the
// working values on entry.
int MP_GeometryDriver(int width, int height, unsigned short* source, unsigned short* dest, MP_Params* params,
                      const SGeometryRun& run, SGeometryJob& job, TaskFunc fast, TaskFunc full);

// ---- Band tasks over a source map ----------------------------------------------------
// Map is built from the job and answers map(x, y, xs, ys): false when the
// pixel has no source position (black).

// Fast band: the sampler's 16-bit result as it stands, 0 outside. A Map with
// RowOutside(y) true blacks the whole row at once.
template <class Map>
void MP_GeometryFastBand(TaskFuncParams t)
{
    const SGeometryJob& job = MP_GeometryJobOf(t);
    const Map map(job);
    const int w = job.width, h = job.height;
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    for (int y = t.y0; y < t.y1; ++y) {
        unsigned short* out = job.dest + static_cast<std::size_t>(y) * static_cast<std::size_t>(w) * 3;
        if (map.RowOutside(y)) {
            std::fill(out, out + static_cast<std::size_t>(w) * 3, static_cast<unsigned short>(0));
            continue;
        }
        for (int x = 0; x < w; ++x, out += 3) {
            float xs, ys;
            if (map(x, y, xs, ys) && MP_GeoInside(xs, ys, fw, fh)) {
                MP_BilinearRGB16ClampShort(xs, ys, w, h, job.source, out, out + 1, out + 2);
            } else {
                out[0] = out[1] = out[2] = 0;
            }
        }
    }
}

// Full band: the float sample (black outside) through the frame's layer
// method, opacity and shapes.
template <class Map>
void MP_GeometryFullBand(TaskFuncParams t)
{
    const SGeometryJob& job = MP_GeometryJobOf(t);
    const Map map(job);
    const int w = job.width, h = job.height;
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    MP_FrameBlendRows(t, [&](int x, int y, const float*, float* F) {
        float xs, ys;
        if (map(x, y, xs, ys) && MP_GeoInside(xs, ys, fw, fh)) {
            const MP_RGBFloat v = MP_BilinearRGB16Clamp(xs, ys, w, h, job.source);
            F[0] = v.r;
            F[1] = v.g;
            F[2] = v.b;
        } else {
            F[0] = F[1] = F[2] = 0.0f;
        }
        return 1.0f;
    });
}
