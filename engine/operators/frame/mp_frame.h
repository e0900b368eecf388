#pragma once
// The frame of the enhance and denoise operators: the entry check, slider and
// table-index guards, the luminance plane and table tasks, the blend chain of
// a blending worker, the HD pass form, the footprint walk and the scratch copy.
// Drivers fill g_OperatorJob (MP_OperatorJob) under the operator lock and run
// their passes with MP_RunOperatorMultiPass.

#include "engine/operators/color/mp_operator_job.h"
#include "engine/runtime/mp_blend.h"
#include "engine/runtime/mp_shapes.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

// One record per module; this module's is g_OperatorJob.
using MP_OperatorJob = SOperatorJob;

// ---- Entry and guards ------------------------------------------------------------

// MP_SUCCESS, MP_ZEROPOINTER for a null image or record, MP_BADSIZE for a
// side <= 0 or more pixels than the engine takes. Drivers return its result
// before touching anything.
int MP_FrameCheckCall(int width, int height, const unsigned short* source, const unsigned short* dest,
                      const MP_Params* params);

// MP_FrameCheckCall, then MP_CALCABORTED while the abort flag is set (the
// tasks would start nothing): a pointwise driver returns anything but
// MP_SUCCESS before it touches the destination.
int MP_FrameCheckRun(int width, int height, const unsigned short* source, const unsigned short* dest,
                     const MP_Params* params);

// First and end value index of the rows [y0, y1) of an RGB48 image.
struct MP_ValueSpan
{
    std::size_t first;
    std::size_t end;
};
inline MP_ValueSpan MP_BandValues(const TaskFuncParams& t, int width)
{
    const std::size_t row = static_cast<std::size_t>(width) * 3;
    return {static_cast<std::size_t>(t.y0) * row, static_cast<std::size_t>(t.y1) * row};
}

// Clears g_OperatorJob and fills size, images, blend mode (int)p[b][0] and
// opacity p[b][1] * 0.01 (limited to 0..1) of blend row b (none for b < 0),
// then prepares the shapes of the geometry row.
void MP_FrameBeginJob(int width, int height, const unsigned short* source, unsigned short* dest,
                      MP_Params* params, int blendRow, int geometryRow);

// Slider value p[row][index] limited to 0..1 (NaN reads as 0): presets,
// projects and RAW files can hold anything.
inline float MP_SliderValue(const MP_Params* params, int row, int index = 0)
{
    const float v = params->p[row][index];
    return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f;
}

// Index of a 65536-entry table from a float, limited to the table (NaN 0).
inline int MP_TableIndex(float v)
{
    return v > 0.0f ? (v < 65535.0f ? static_cast<int>(v) : 65535) : 0;
}

// Unit value back to 16 bits, truncated; the caller keeps v within 0..1.
inline unsigned short MP_UnitStore(float v)
{
    return static_cast<unsigned short>(static_cast<int>(v * 65535.0f));
}

inline void MP_UnitLoad(float out[3], const unsigned short* px)
{
    out[0] = static_cast<float>(px[0]) * MP_INV65535;
    out[1] = static_cast<float>(px[1]) * MP_INV65535;
    out[2] = static_cast<float>(px[2]) * MP_INV65535;
}

// ---- Tables --------------------------------------------------------------------------

// Further tables that MP_MT_SplineTableTask fills beside the mask curve.
enum EFrameTables
{
    eFT_MASK = 0,           // the mask curve only
    eFT_DIFFERENCE,         // difference power (exponent) and reciprocal (tableconstant)
    eFT_DIFFERENCE_RECIPROCAL,
    eFT_RECIPROCAL,         // MP_ReciprocalTable = 1 / (i/65535 + tableconstant)
};

// Table tasks run over 0..65536 in min(16, threads) ranges.
int MP_OperatorTableRanges();
// Runs func over the table index range 0..65536 with g_OperatorJob in the
// given number of ranges (<= 0: MP_OperatorTableRanges()); waits.
void MP_RunTableTask(TaskFunc func, MP_Params* params, int ranges = 0);

// Mask curve of row job.maskrow into MP_MaskCurveTable over [y0, y1), then
// the tables job.tablekind names.
void MP_MT_SplineTableTask(TaskFuncParams t);
// MP_MaskCurveTable over [i0, i1) from the six points of a mask-curve row.
void MP_FillMaskCurveRange(int i0, int i1, const float* row);
// For i in [i0, i1), at d = i and d = -i: MP_DifferenceReciprocalTable
// = 1 / (i/65535 + c) and, with power, MP_DifferencePowerTable = powf(i/65535, e).
void MP_FillDifferenceTablesRange(int i0, int i1, float e, float c, bool power);
// MP_OperatorTable[i] = powf(i / 65535, job.exponent) over [y0, y1).
void MP_MT_PowerTableTask(TaskFuncParams t);
// True when every entry of MP_MaskCurveTable is 1 (the mask mix then
// changes nothing and a driver may take a path without it).
bool MP_MaskCurveIsOne();

// ---- Luminance plane ---------------------------------------------------------------

// Rows [y0, y1) of job.lummap16 from job.source: (wr R + wg G + wb B) >> 14
// with the weights truncated to 14 bits, limited to 0..65535.
void MP_MT_LuminancePlaneTask(TaskFuncParams t);
// The same with the per-pixel weights of job.colmap ((wR R + wG G + wB B) >> 15)
// when job.colmap is set and the per-pixel flags are positive.
void MP_MT_LuminancePlanePerPixelTask(TaskFuncParams t);
// The same band worker under the colour operators' name.
inline constexpr TaskFunc MP_LuminancePlaneBand = MP_MT_LuminancePlaneTask;
// Builds the job's plane in N bands of one batch.
void MP_RunLuminancePlane(TaskFunc func, MP_Params* params, int height);

// ---- Blend chain -------------------------------------------------------------------

// Whether layer method `method` leaves the effect as it is (0, 48, 49, 59,
// negative and unknown methods): the chain then only mixes by opacity.
inline bool MP_LayerMethodKeepsEffect(int method)
{
    return method <= 0 || method == 48 || method == 49 || method == 59 || method >= MP_LAYER_METHOD_COUNT;
}

// Pixels per block of the blend chain's fast path.
constexpr int MP_FRAME_BLOCK = 64;

// Planes of one block: source S, effect F (MP_FRAME_BLOCK floats per
// channel) and mask values M.
struct MP_FrameBlock
{
    alignas(16) float S[3][MP_FRAME_BLOCK];
    alignas(16) float F[3][MP_FRAME_BLOCK];
    alignas(16) float M[MP_FRAME_BLOCK];
};

// The blend chain's tail on the first n pixels of a block, without shapes and
// with a method that keeps the effect, stored to out (RGB48): m >= 0 gives
// F = m F + (1 - m) S, the opacity mix when opacity < 1, clamp to 0..1;
// m < 0 stores F as it stands. The same operations as the per-pixel chain.
void MP_FrameBlendBlock(const MP_FrameBlock& b, int n, float opacity, unsigned short* out);

// dest = clamp01((1 - a) source + a effect) on n values, a >= 1 the effect
// clamped: the chain's tail with mask 1 and a method that keeps the effect at
// opacity a, in the same operations.
void MP_FrameMixValues(const unsigned short* source, const unsigned short* effect, unsigned short* dest,
                       std::size_t n, float a);

// Planes of n <= MP_FRAME_BLOCK RGB48 pixels in units: planes[c][j] =
// in[3 j + c] * MP_INV65535, as MP_UnitLoad gives them.
void MP_FrameLoadPlanes(const unsigned short* in, int n, float (*planes)[MP_FRAME_BLOCK]);

// The band's rows in blocks of the chain's fast path: fill(b, x0, y, n, in)
// fills the planes of the n pixels from (x0, y) (source pixels at in), then
// the tail blends them into the destination. For a band without shapes whose
// method keeps the effect (MP_LayerMethodKeepsEffect).
template <class Fill>
inline void MP_FrameBlendBlocks(const TaskFuncParams& t, Fill fill)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const int w = job.width;
    MP_FrameBlock b;
    for (int y = t.y0; y < t.y1; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(w) * 3;
        for (int x0 = 0; x0 < w; x0 += MP_FRAME_BLOCK) {
            const int n = w - x0 < MP_FRAME_BLOCK ? w - x0 : MP_FRAME_BLOCK;
            const std::size_t at = row + static_cast<std::size_t>(x0) * 3;
            fill(b, x0, y, n, job.source + at);
            MP_FrameBlendBlock(b, n, job.layeropa, job.dest + at);
        }
    }
}

// The blending worker over the band: for each pixel g = geometry opacity
// (1 without shapes; g <= 0 stores the source and skips the effect),
// effect(x, y, S, F) computes F and returns the mask value m (1 when the mask
// is already inside F), then F = m F + (1 - m) S, layer method, opacity,
// clamp, D = (1 - g) S + g F, stored truncated. An effect that returns a
// negative m stores F as it stands (F = 0 for an undefined result).
// load(S, pixel) reads the unprocessed colour S (MP_FrameBlendRows: the
// source in units; lifted operators read their own form).
// MP_FrameBlendRect works on the columns [x0, x1) of the band's rows,
// MP_FrameBlendRowsFrom on whole rows.
template <class Load, class Effect>
inline void MP_FrameBlendRect(const TaskFuncParams& t, int x0, int x1, Load load, Effect effect)
{
    const MP_OperatorJob& job = *static_cast<const MP_OperatorJob*>(t.job);
    const MP_Params* params = t.params;
    const int w = job.width, h = job.height;
    const bool geometry = params->geometry_needed != 0;
    if (!geometry && MP_LayerMethodKeepsEffect(job.layertype)) {
        MP_FrameBlendBlocks(t, [&](MP_FrameBlock& b, int x0, int y, int n, const unsigned short* in) {
            for (int j = 0; j < n; ++j) {
                float S[3], F[3];
                load(S, in + 3 * j);
                b.M[j] = effect(x0 + j, y, S, F);
                for (int c = 0; c < 3; ++c) {
                    b.S[c][j] = S[c];
                    b.F[c][j] = F[c];
                }
            }
        });
        return;
    }
    for (int y = t.y0; y < t.y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                                   static_cast<std::size_t>(x)) * 3;
            unsigned short* out = job.dest + i;
            float S[3];
            load(S, job.source + i);
            const float g = geometry ? MP_calcGeometryMethodOpacity(x, y, w, h, job.geometryrow, params) : 1.0f;
            if (g <= 0.0f) {
                for (int c = 0; c < 3; ++c)
                    out[c] = MP_UnitStore(S[c]);
                continue;
            }
            float F[3];
            const float m = effect(x, y, S, F);
            if (m < 0.0f) {
                for (int c = 0; c < 3; ++c)
                    out[c] = MP_UnitStore(F[c]);
                continue;
            }
            for (int c = 0; c < 3; ++c)
                F[c] = m * F[c] + (1.0f - m) * S[c];
            float D[3];
            MP_calcLayerMethodOpacity(D, S, F, job.layertype, job.layeropa);
            for (int c = 0; c < 3; ++c)
                out[c] = MP_UnitStore((1.0f - g) * S[c] + g * D[c]);
        }
    }
}

template <class Load, class Effect>
inline void MP_FrameBlendRowsFrom(const TaskFuncParams& t, Load load, Effect effect)
{
    MP_FrameBlendRect(t, 0, static_cast<const MP_OperatorJob*>(t.job)->width, load, effect);
}

template <class Effect>
inline void MP_FrameBlendRows(const TaskFuncParams& t, Effect effect)
{
    // A lambda, not the function's address: the load inlines into the loop.
    MP_FrameBlendRowsFrom(t, [](float out[3], const unsigned short* px) { MP_UnitLoad(out, px); }, effect);
}

// ---- Passes --------------------------------------------------------------------------

// Single pass of a pointwise driver: thread count bands over all rows, one
// wait, no progress.
void MP_RunPointPass(TaskFunc func, MP_Params* params, int height);

// MP_CALCABORTED while the abort flag is set (tasks then start nothing and
// the result would be incomplete), else MP_SUCCESS.
int MP_FrameAbortCode();

// Passes of the HD operators: P = max(1, (int)(sqrt(W H) / (T 64))); pass k
// covers rows [k H / P, (k + 1) H / P); each of its N tasks gets those rows and
// the columns l, l + N, ... (x0 = l, x1 = W, task_count = N as column step);
// progress after every pass.
int MP_CalcHDPassCount(int width, int height, int threads);
void MP_RunOperatorHDPasses(TaskFunc func, MP_Params* params, int width, int height);
// The same with another module's job record and a given pass count.
void MP_RunHDPasses(TaskFunc func, MP_Params* params, void* job, int width, int height, int passes);

// Copies a scratch result into the destination in bands, unless the run was
// aborted (the scratch then holds stale rows and the destination, often the
// source itself, stays as it is). Returns 1 when it copied.
int MP_FrameCopyScratch(const unsigned short* scratch, unsigned short* dest, int width, int height);

// ---- Footprint walk ----------------------------------------------------------------

// Step k = loopstep + r0 / (int)cpu_loopstep_mulitplier and radius
// r = r0 - r0 mod k (at least 1) of a footprint operator of raw radius r0.
struct MP_Footprint
{
    int radius;
    int step;
};
MP_Footprint MP_calcFootprint(int rawRadius, const MP_Params* params);

// Raw radius (int)(v * scale / divisor * previewscalingfactor *
// unit_kernel_multiplier) of slider value v, in float, limited to 0..500:
// presets may hold factors above 1, and the weight tables and lx end at 500.
int MP_FootprintRawRadius(float v, float scale, float divisor, const MP_Params* params);

// Visits the footprint of pixel (x, y): rows -r.. on the step grid, cut at the
// image, the half-width of row ky from lx[500 + ky]; columns cut at the image,
// or wrapped (non-negative remainder) in panorama mode. visit(column, row), or
// visit(column, row, kx, ky) with the offset, for every visited offset;
// returns how many were visited.
template <class Visit>
inline void MP_FootprintVisit(Visit& visit, int cx, int cy, int kx, int ky)
{
    if constexpr (std::is_invocable_v<Visit&, int, int, int, int>)
        visit(cx, cy, kx, ky);
    else
        visit(cx, cy);
}

// The walk's first and last row offsets of pixel row y (rows ky0, ky0 + step, .. <= ky1).
inline void MP_FootprintRows(int y, int height, MP_Footprint f, bool panorama, int& ky0, int& ky1)
{
    const int r = f.radius;
    ky0 = -r;
    if (!panorama) {
        while (y + ky0 < 0)
            ky0 += f.step;
    } else if (y - r < 0) {
        ky0 = -y;
    }
    ky1 = r < height - 1 - y ? r : height - 1 - y;
}

template <class Visit>
inline int MP_FootprintWalk(int x, int y, int width, int height, MP_Footprint f, const int16_t* lx, bool panorama,
                            Visit visit)
{
    const int k = f.step;
    int ky0, ky1;
    MP_FootprintRows(y, height, f, panorama, ky0, ky1);
    int n = 0;
    for (int ky = ky0; ky <= ky1; ky += k) {
        const int hw = lx[MP_MAX_KERNEL_HEIGHT + ky];
        if (panorama) {
            for (int kx = -hw; kx <= hw; kx += k) {
                int cx = (x + kx) % width;
                if (cx < 0)
                    cx += width;
                MP_FootprintVisit(visit, cx, y + ky, kx, ky);
                ++n;
            }
            continue;
        }
        int kx0 = -hw;
        while (x + kx0 < 0)
            kx0 += k;
        const int kx1 = hw < width - 1 - x ? hw : width - 1 - x;
        for (int kx = kx0; kx <= kx1; kx += k) {
            MP_FootprintVisit(visit, x + kx, y + ky, kx, ky);
            ++n;
        }
    }
    return n;
}
